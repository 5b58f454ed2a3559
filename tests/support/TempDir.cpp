/*
 * Makes a new, uniquely named folder when built, deletes it when destroyed, and moves whole files
 * in and out as raw bytes.
 */
#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
#if defined(_WIN32)
    // No mkdtemp: a random name, made only if nothing is there yet.
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device device;
    std::uniform_int_distribution<unsigned> pick(0, 0xFFFFFF);
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "skarvo-test-%06x", pick(device));
        // False means the name is already taken, so another is tried, up to 100 times.
        if (std::filesystem::create_directory(base / name))
            m_path = (base / name).string();
    }
    if (m_path.empty())
        throw std::runtime_error("no temporary folder could be made");
#else
    const char* base = std::getenv("TMPDIR");
    // mkdtemp needs the six X's at the end and overwrites them in place, so the text must be a
    // writable string. An empty TMPDIR counts as unset.
    std::string templ = std::string(base && *base ? base : "/tmp") + "/skarvo-test-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = templ;
#endif
}

TempDir::~TempDir()
{
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::write(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps line ends as given on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::append(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& path)
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
