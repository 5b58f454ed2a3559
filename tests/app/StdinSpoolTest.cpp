/*
 * Checks the spool's names, its paths and the locks that decide when it may be deleted, on Windows
 * as well as POSIX. The two tables work on strings alone. The last test walks one spool through
 * its life: a writer holds it, a window takes over when the writer ends, and once both have closed
 * it can be removed. Its steps depend on their order, since each close changes who still holds the
 * spool.
 */
#include "app/CStdinSpool.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A window's descriptor on a spool, opened for reading as the window opens
// the files it follows (on Windows sharing read, write and delete).
int OpenAsWindow(const std::string& path)
{
#if defined(_WIN32)
    // Windows refuses an open whose sharing does not allow the access another handle already has,
    // so without the write share this would fail while the writer has the spool open.
    const HANDLE h =
        ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The descriptor takes over the handle, so closing the descriptor closes both. A failed open
    // gives -1, as on POSIX, and callers need one check.
    return h == INVALID_HANDLE_VALUE
               ? -1
               : ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
#else
    return ::open(path.c_str(), O_RDONLY);
#endif
}

// Reads from the descriptor's current position to the present end of the file and leaves the
// position there. A read error ends the loop just as the end does, so the caller sees shorter
// text.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[256];
    int n = 0;
    while ((n = static_cast<int>(::read(fd, buffer, sizeof buffer))) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace

TEST(StdinSpool, NamesTable)
{
    struct SCase {
        const char* name;
        bool bSpool;
        const char* startTime;
    };
    // The accepted form is stdin, eight digits of date, six of time, a process number, a tag of
    // six lowercase letters or digits, and .spool with nothing before or after. The time is cut
    // from the name: 140531 gives 14:05:31. 4294967295 passes as a process number, the eleven
    // digits of 12345678901 do not.
    const std::vector<SCase> cases = {
        {"stdin-20261217-140531-4242-a1b2c3.spool", true, "14:05:31"},
        {"stdin-20261217-000000-1-zzzzzz.spool", true, "00:00:00"},
        {"stdin-20261217-235959-4294967295-000000.spool", true, "23:59:59"},
        {"stdin-20261217-140531-4242-A1B2C3.spool", false, ""}, // capitals
        {"stdin-20261217-140531-4242-a1b2c.spool", false, ""},  // short tag
        {"stdin-20261217-140531--a1b2c3.spool", false, ""},     // no pid
        {"stdin-20261217-140531-12345678901-a1b2c3.spool", false, ""},
        {"stdin-2026121-140531-4242-a1b2c3.spool", false, ""},
        {"stdin-20261217-1405310-4242-a1b2c3.spool", false, ""},
        {"stdin-20261217-140531-4242-a1b2c3.spool.bak", false, ""},
        {"stdin-20261217-140531-4242-a1b2c3.log", false, ""},
        {"xstdin-20261217-140531-4242-a1b2c3.spool", false, ""},
        {"stdin-20261217-140531-42a2-a1b2c3.spool", false, ""},
        {"stdin-.spool", false, ""},
        {"notes.txt", false, ""},
        {"", false, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CStdinSpool::IsSpoolName(c.name), c.bSpool);
        EXPECT_EQ(CStdinSpool::StartTimeOf(c.name), c.startTime);
    }
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The one-digit
    // hour, minute and second check the padding: 9, 5 and 7 must become 090507.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 17;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 7;
    const std::string made = CStdinSpool::MakeName(tm, 31337, "x0y1z2");
    EXPECT_EQ(made, "stdin-20261217-090507-31337-x0y1z2.spool");
    EXPECT_TRUE(CStdinSpool::IsSpoolName(made));
    EXPECT_EQ(CStdinSpool::StartTimeOf(made), "09:05:07");
}

TEST(StdinSpool, PathsInTheFolderTable)
{
    const std::string dir = "/home/u/.cache/skarvo/spool";
    const std::string name = "stdin-20261217-140531-4242-a1b2c3.spool";
    struct SCase {
        std::string path;
        bool bSpool;
    };
    // The path must be the folder, one slash and a spool name. "/../spool/" leads back to the same
    // folder and is refused all the same, and the folder with "2" after it shows that a shared
    // prefix is not enough.
    const std::vector<SCase> cases = {
        {dir + "/" + name, true},
        {dir + "/sub/" + name, false},
        {dir + "2/" + name, false},
        {"/home/u/.cache/skarvo/" + name, false},
        {dir + "/../spool/" + name, false},
        {dir + "/notes.txt", false},
        {dir + "/", false},
        {dir, false},
        {name, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CStdinSpool::IsSpoolPath(c.path, dir), c.bSpool);
    }
    EXPECT_FALSE(CStdinSpool::IsSpoolPath("/" + name, ""));
}

TEST(StdinSpool, TheWritersLockKeepsASpoolThatAWindowReadsAndItsEndLetsItGo)
{
    TempDir temp;
    const std::string dir = temp.path() + "/cache/skarvo/spool";
    ASSERT_TRUE(CStdinSpool::EnsureFolder(dir));
    CStdinSpool::SCreated spool = CStdinSpool::Create(dir, std::time(nullptr));
    ASSERT_GE(spool.fd, 0) << spool.error;
    EXPECT_TRUE(CStdinSpool::IsSpoolPath(spool.path, dir));
    ASSERT_EQ(::write(spool.fd, "line 1\n", 7), 7);

    // A window reads what was written while the writer holds its lock, and
    // sees the writer still there; the spool is no leftover.
    const int window = OpenAsWindow(spool.path);
    ASSERT_GE(window, 0);
    EXPECT_EQ(ReadAll(window), "line 1\n");
    EXPECT_FALSE(CStdinSpool::TakeIfWriterGone(window));
    EXPECT_EQ(CStdinSpool::RemoveLeftovers(dir), 0);
    EXPECT_FALSE(CStdinSpool::RemoveIfDone(spool.path, dir));

    // The writer ends: the window takes its shared lock, which still keeps
    // the spool while the window shows it.
    ::close(spool.fd);
    // The answer is also an action: true means the window now holds its own lock, and that lock is
    // why RemoveIfDone fails on the next line.
    EXPECT_TRUE(CStdinSpool::TakeIfWriterGone(window));
    EXPECT_FALSE(CStdinSpool::RemoveIfDone(spool.path, dir));
    EXPECT_TRUE(std::filesystem::exists(spool.path));

    // The window closes: the spool is a leftover now, and only it goes.
    ::close(window);
    const std::string notes = dir + "/notes.txt";
    TempDir::write(notes, "mine\n");
    // The count is of files removed, so 1 is the spool alone, with notes.txt passed over.
    EXPECT_EQ(CStdinSpool::RemoveLeftovers(dir), 1);
    EXPECT_FALSE(std::filesystem::exists(spool.path));
    EXPECT_TRUE(std::filesystem::exists(notes));
    EXPECT_FALSE(CStdinSpool::RemoveIfDone(notes, dir));
}
