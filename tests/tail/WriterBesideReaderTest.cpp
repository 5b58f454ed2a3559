// A writer beside the reader: another process appends to the log, rotates it
// by renaming it away, deletes it or empties it, at the moment a poll of the
// reader has it open. The writer never fails because of the reader, and the
// reader sees each change at its next ticks. Beside them, what the system's
// file access does with the names and places of files: a Korean name, a
// share.
#include "CRecordingDisplay.h"
#include "CScriptedHost.h"
#include "TempDir.h"
#include "tail/CSystemFileAccess.h"
#include "tail/CTailReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace {

// Runs the log writer (LogWriterMain.cpp) as a process of its own and
// waits for it; its exit status, 0 when every step worked.
int RunWriter(const std::vector<std::string>& args)
{
    const std::string program = SKARVO_LOG_WRITER;
#if defined(_WIN32)
    // The C runtime joins the arguments with spaces: each is quoted.
    std::vector<std::string> quoted = {'"' + program + '"'};
    for (const std::string& arg : args)
        quoted.push_back('"' + arg + '"');
    std::vector<const char*> argv;
    for (const std::string& arg : quoted)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return static_cast<int>(::_spawnv(_P_WAIT, program.c_str(), argv.data()));
#else
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
#endif
}

// The system's file access, with a writer that runs while a poll has the
// file open: right after the open, before the reader looks at a byte.
class CWriterDuringPoll : public IFileAccess {
  public:
    CSystemFileAccess m_real;
    std::vector<std::string> m_pending; // the writer's arguments for the next open
    std::vector<int> m_results;         // the writer's exit statuses

    bool Open(const std::string& path, SInfo& info) override
    {
        if (!m_real.Open(path, info))
            return false;
        if (!m_pending.empty()) {
            m_results.push_back(RunWriter(m_pending));
            m_pending.clear();
        }
        return true;
    }
    bool GetSize(int64_t& size) override { return m_real.GetSize(size); }
    bool Seek(int64_t offset) override { return m_real.Seek(offset); }
    bool Read(char* buffer, size_t count, size_t& got) override { return m_real.Read(buffer, count, got); }
    void Close() override { m_real.Close(); }
    bool IsUnchanged(const std::string& path, const SInfo& last) override
    {
        return m_real.IsUnchanged(path, last);
    }
    bool ListFolder(const std::string& folder, std::vector<std::string>& names) override
    {
        return m_real.ListFolder(folder, names);
    }
    bool StatRegular(const std::string& path, SInfo& info) override { return m_real.StatRegular(path, info); }
};

class WriterBesideReaderTest : public testing::Test {
  protected:
    WriterBesideReaderTest() : m_path(m_dir.file("app.log")), m_reader(m_host, m_display, m_file)
    {
        m_reader.SetPath(m_path);
        m_reader.AllocateBuffers(4096);
    }

    void Tick()
    {
        if (m_reader.IsFileMissing())
            m_reader.LoadTail();
        else
            m_reader.PollTail();
    }
    // The writer's arguments for step on the log, its bytes in a file of
    // their own.
    std::vector<std::string> Step(const std::string& step, const std::string& bytes)
    {
        if (step == "delete")
            return {step, m_path};
        const std::string source = m_dir.file("bytes-" + std::to_string(m_nSources++));
        TempDir::write(source, bytes);
        return {step, m_path, source};
    }

    TempDir m_dir;
    std::string m_path;
    int m_nSources = 0;
    CScriptedHost m_host;
    CRecordingDisplay m_display;
    CWriterDuringPoll m_file;
    CTailReader m_reader;
};

struct SScenario {
    const char* szStep;
    std::string strBytes;
    std::string strShown; // what the reader shows after it
    bool bMissing;
    bool bNeedsDeleteSharing; // on Windows: what a reader without it stops
};

const SScenario kScenarios[] = {
    {"append", "three\n", "one\ntwo\nthree\n", false, false},
    {"rotate", "new\n", "new\n", false, true},
    {"delete", "", "", true, true},
    {"truncate", "x\n", "x\n", false, false},
};

TEST_F(WriterBesideReaderTest, TheWriterActsWhileAPollHasTheFileOpen)
{
    for (const SScenario& s : kScenarios) {
        SCOPED_TRACE(s.szStep);
        std::filesystem::remove(m_path + ".1");
        TempDir::write(m_path, "one\ntwo\n");
        m_reader.LoadTail();
        ASSERT_EQ(m_display.m_text, "one\ntwo\n");

        m_file.m_results.clear();
        m_file.m_pending = Step(s.szStep, s.strBytes);
        Tick(); // the writer runs inside this poll
        EXPECT_EQ(m_file.m_results, std::vector<int>{0}) << "the writer failed beside the reader";
        Tick();
        Tick();
        EXPECT_EQ(m_reader.IsFileMissing(), s.bMissing);
        EXPECT_EQ(m_display.m_text, s.strShown);
        if (std::string(s.szStep) == "rotate") {
            EXPECT_EQ(TempDir::read(m_path + ".1"), "one\ntwo\n");
        }
        if (s.bMissing) {
            EXPECT_FALSE(std::filesystem::exists(m_path));
        }
    }
}

TEST_F(WriterBesideReaderTest, AStreamAppendedDuringPollsShowsAsTheWholeStream)
{
    // Random bytes in random pieces, each appended by the writer while a
    // poll holds the file: the reader ends up with the stream as one whole.
    std::mt19937 rng(28);
    std::string stream;
    for (int i = 0; i < 12; ++i) {
        std::string line;
        for (unsigned n = 1 + rng() % 60; n > 0; --n)
            line += static_cast<char>('a' + rng() % 26);
        stream += line + (rng() % 3 == 0 ? "\r\n" : "\n");
    }
    TempDir::write(m_path, "");
    m_reader.LoadTail();
    std::size_t written = 0;
    while (written < stream.size()) {
        const std::size_t n = std::min(stream.size() - written, static_cast<std::size_t>(1 + rng() % 200));
        m_file.m_pending = Step("append", stream.substr(written, n));
        written += n;
        for (unsigned t = 1 + rng() % 2; t > 0; --t)
            Tick();
    }
    Tick();
    EXPECT_EQ(m_file.m_results, std::vector<int>(m_file.m_results.size(), 0));
    EXPECT_EQ(m_display.m_text, stream);
    EXPECT_EQ(m_reader.GetReadPos(), static_cast<int64_t>(stream.size()));
}

TEST(SystemFileAccess, AFileWithAKoreanNameIsOpenedByItsUtf8Path)
{
    // The core's paths are UTF-8; on Windows they become wide paths, not
    // the ANSI code page's bytes.
    TempDir dir;
    const std::filesystem::path named =
        std::filesystem::path(dir.path()) / std::filesystem::path(u8"서버 로그.log");
    {
        std::ofstream out(named, std::ios::binary);
        out << "first\n";
    }
    const std::string utf8 = dir.path() + "/\xEC\x84\x9C\xEB\xB2\x84 \xEB\xA1\x9C\xEA\xB7\xB8.log";
    CSystemFileAccess file;
    IFileAccess::SInfo info;
    ASSERT_TRUE(file.Open(utf8, info));
    EXPECT_EQ(info.size, 6);
    char buffer[16] = {};
    size_t got = 0;
    ASSERT_TRUE(file.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "first\n");
    file.Close();
    std::vector<std::string> names;
    ASSERT_TRUE(file.ListFolder(dir.path(), names));
    EXPECT_EQ(names, std::vector<std::string>{"\xEC\x84\x9C\xEB\xB2\x84 \xEB\xA1\x9C\xEA\xB7\xB8.log"});
}

#if defined(_WIN32)
TEST(WindowsFileAccess, FilesOnSharesAreNeverTrustedWithoutAnOpen)
{
    // A share's redirector may answer a status query from its cache.
    EXPECT_TRUE(CWindowsFileAccess::IsNetworkPath("\\\\server\\share\\app.log"));
    EXPECT_TRUE(CWindowsFileAccess::IsNetworkPath("//server/share/app.log"));
    EXPECT_TRUE(CWindowsFileAccess::IsNetworkPath("\\\\?\\UNC\\server\\share\\app.log"));
    TempDir dir;
    EXPECT_FALSE(CWindowsFileAccess::IsNetworkPath(dir.file("app.log")));
}

// What the sharing is for: a reader that opens the log without
// FILE_SHARE_DELETE makes the writer's rename and delete fail while a poll
// has it open; appending and emptying it in place need only write sharing.
TEST_F(WriterBesideReaderTest, WithoutDeleteSharingTheWriterCannotRotateOrDelete)
{
    m_file.m_real.SetShareModeForTest(FILE_SHARE_READ | FILE_SHARE_WRITE);
    for (const SScenario& s : kScenarios) {
        SCOPED_TRACE(s.szStep);
        std::filesystem::remove(m_path + ".1");
        TempDir::write(m_path, "one\ntwo\n");
        m_reader.LoadTail();
        m_file.m_results.clear();
        m_file.m_pending = Step(s.szStep, s.strBytes);
        Tick();
        ASSERT_EQ(m_file.m_results.size(), 1u);
        EXPECT_EQ(m_file.m_results[0] != 0, s.bNeedsDeleteSharing);
        EXPECT_TRUE(std::filesystem::exists(m_path));
    }
}
#endif

} // namespace
