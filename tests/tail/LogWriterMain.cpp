// A program that writes a log the way other programs do, run by the tests
// as a process of its own beside a reader that has the file open:
//
//   log_writer append   LOG BYTES   appends the bytes of the file BYTES
//   log_writer rotate   LOG BYTES   renames LOG to LOG.1, then writes a new
//                                   LOG holding BYTES
//   log_writer delete   LOG         deletes LOG
//   log_writer truncate LOG BYTES   empties LOG in place, then writes BYTES
//
// It uses the C library's plain calls, as most writers do. Exit status 0
// when every step worked, 2 (and a message) when the system refused one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Refused(const char* szStep, const std::string& path)
{
    std::fprintf(stderr, "log_writer: %s %s: %s\n", szStep, path.c_str(), std::strerror(errno));
    return 2;
}

bool ReadAll(const std::string& path, std::string& bytes)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, n);
    std::fclose(in);
    return true;
}

// Opens path with mode ("ab": append, "wb": create or empty in place) and
// writes bytes.
int Write(const std::string& path, const char* szMode, const std::string& bytes)
{
    std::FILE* out = std::fopen(path.c_str(), szMode);
    if (out == nullptr)
        return Refused("open", path);
    const bool bWritten = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !bWritten)
        return Refused("write", path);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    const std::string step = argv[1];
    const std::string log = argv[2];
    std::string bytes;
    if (argc > 3 && !ReadAll(argv[3], bytes))
        return Refused("read", argv[3]);
    if (step == "append")
        return Write(log, "ab", bytes);
    if (step == "truncate")
        return Write(log, "wb", bytes);
    if (step == "rotate") {
        if (std::rename(log.c_str(), (log + ".1").c_str()) != 0)
            return Refused("rename", log);
        return Write(log, "wb", bytes);
    }
    if (step == "delete")
        return std::remove(log.c_str()) == 0 ? 0 : Refused("delete", log);
    return 1;
}
