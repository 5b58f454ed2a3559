#pragma once

// A folder of files with chosen times, made for one case of the file
// family's tests, and a reader on a pattern with a clock the test moves.

#include "CFaultyFileAccess.h"
#include "CRecordingDisplay.h"
#include "CScriptedHost.h"
#include "TempDir.h"
#include "tail/CTailReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

// Sets a path's modification time (of the file a link leads to) to t
// seconds after an arbitrary start.
inline void SetTime(const std::string& path, long t)
{
    const auto when =
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1700000000 + t)));
    std::error_code ec;
    std::filesystem::last_write_time(path, when, ec);
    ASSERT_FALSE(ec) << path << ": " << ec.message();
}

// A member of a folder made for one row of the table.
struct SEntry {
    enum class EKind { File, Folder, LinkToFile, LinkToFolder, DanglingLink, Fifo };
    std::string strName;
    long nTime;
    EKind eKind = EKind::File;
};

inline void Make(const TempDir& dir, const SEntry& e)
{
    const std::string path = dir.file(e.strName);
    switch (e.eKind) {
    case SEntry::EKind::File:
        TempDir::write(path, e.strName + "\n");
        SetTime(path, e.nTime);
        break;
    case SEntry::EKind::Folder:
        // Made now, it is newer than any file of the row: were folders
        // members, it would be the newest.
        ASSERT_TRUE(std::filesystem::create_directory(path));
        break;
    case SEntry::EKind::LinkToFile: {
        // The target lives elsewhere, so that only the link can match.
        const std::string target = dir.file("target-of-" + std::to_string(e.nTime) + ".dat");
        TempDir::write(target, "target\n");
        SetTime(target, e.nTime);
        std::filesystem::create_symlink(target, path);
        break;
    }
    case SEntry::EKind::LinkToFolder: {
        const std::string target = dir.file("folder-" + std::to_string(e.nTime));
        ASSERT_TRUE(std::filesystem::create_directory(target));
        SetTime(target, e.nTime);
        std::filesystem::create_directory_symlink(target, path);
        break;
    }
    case SEntry::EKind::DanglingLink:
        std::filesystem::create_symlink(dir.file("nowhere"), path);
        break;
    case SEntry::EKind::Fifo:
#if defined(_WIN32)
        FAIL() << "no FIFO in a folder on Windows";
#else
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        SetTime(path, e.nTime);
#endif
        break;
    }
}

// A reader on a pattern, with a clock the test moves.
class FamilyReaderTest : public testing::Test {
  protected:
    FamilyReaderTest() : m_reader(m_host, m_display, m_file)
    {
        m_reader.SetClock([this] { return m_nNowMs; });
        m_reader.SetFollowedChanged([this] { m_changes.push_back(m_reader.GetFollowedPath()); });
        m_reader.SetPath(m_dir.file("app-*.log"));
        m_reader.AllocateBuffers(1000);
    }

    // What the view does on each poll tick.
    void Tick()
    {
        if (m_reader.IsFileMissing())
            m_reader.LoadTail();
        else
            m_reader.PollTail();
    }
    void Write(const std::string& name, const std::string& bytes, long t)
    {
        TempDir::write(m_dir.file(name), bytes);
        SetTime(m_dir.file(name), t);
    }

    TempDir m_dir;
    int64_t m_nNowMs = 1000;
    std::vector<std::string> m_changes;
    CScriptedHost m_host;
    CRecordingDisplay m_display;
    CFaultyFileAccess m_file;
    CTailReader m_reader;
};
