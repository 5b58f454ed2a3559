/*
 * Checks on real files that a watch tells of changes to one path, or to a family in a folder,
 * through a descriptor that poll() can wait on. The tests change something in a temporary folder
 * and let WaitChanges() gather the flags: kFile for a followed file itself, kFolder for names that
 * come and go. Gathering also takes the flags away, so the next step of a test starts with none
 * left over.
 */
#include "TempDir.h"
#include "tail/CFileWatch.h"
#include "tail/CPosixFileAccess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Notifications come at once, but the test does not count on when: it
// waits for the descriptor, then takes whatever came with it.
unsigned WaitChanges(IFileWatch& watch)
{
    unsigned changes = IFileWatch::kNone;
    // The first change may take up to ten seconds to come; after it, 50 milliseconds of quiet end
    // the wait. If nothing comes at all the result is kNone after the full time.
    int nWaitMs = 10000;
    for (;;) {
        // A watch that ended has no descriptor left to wait on.
        pollfd fd{watch.Handle(), POLLIN, 0};
        // poll() passes over a negative descriptor and would just sleep out the wait, so an ended
        // watch leaves the loop here with the flags taken so far.
        if (fd.fd < 0 || ::poll(&fd, 1, nWaitMs) <= 0)
            break;
        changes |= watch.TakeChanges();
        // Anything that came with the same change.
        nWaitMs = 50;
    }
    return changes;
}

class FileWatchTest : public testing::Test {
  protected:
    void SetUp() override
    {
        struct statfs fs;
        ASSERT_EQ(::statfs(m_dir.path().c_str(), &fs), 0);
        // A skip in SetUp() also keeps the test body from running, so nothing is expected of a
        // folder for which notifications are not counted on.
        if (!CPosixFileAccess::IsLocalFileSystem(static_cast<long>(fs.f_type)))
            GTEST_SKIP() << "the temporary folder is on a network file system";
        TempDir::write(m_path, "one\n");
        ASSERT_TRUE(m_watch.Watch(m_path, false));
        ASSERT_TRUE(m_watch.IsWatching());
    }

    // Must stay before m_path, whose initial value is made from it: members are initialized in the
    // order they are declared.
    TempDir m_dir;
    std::string m_path = m_dir.file("app.log");
    CFileWatch m_watch;
};

TEST_F(FileWatchTest, EveryChangeOfTheFileUnderItsNameIsTold)
{
    const std::string old = m_path + ".1";
    struct Case {
        const char* name;
        std::function<void()> change;
        unsigned expected;
    };
    // The cases run in this order on one watch, and each starts from what the last one left: the
    // rename takes the name away, the next case creates it again, and the one after writes to that
    // new file.
    const Case cases[] = {
        {"appended", [&] { TempDir::append(m_path, "two\n"); }, IFileWatch::kFile},
        {"permission changed", [&] { ASSERT_EQ(::chmod(m_path.c_str(), 0600), 0); }, IFileWatch::kFile},
        {"copied and truncated",
         [&] {
             TempDir::write(old, TempDir::read(m_path));
             ASSERT_EQ(::truncate(m_path.c_str(), 0), 0);
         },
         IFileWatch::kFile},
        {"rotated by rename", [&] { ASSERT_EQ(::rename(m_path.c_str(), old.c_str()), 0); },
         IFileWatch::kFolder},
        {"created again", [&] { TempDir::write(m_path, "new\n"); }, IFileWatch::kFolder},
        {"written after the rotation", [&] { TempDir::append(m_path, "more\n"); }, IFileWatch::kFile},
        {"deleted", [&] { ASSERT_EQ(::unlink(m_path.c_str()), 0); }, IFileWatch::kFolder},
        {"back", [&] { TempDir::write(m_path, "back\n"); }, IFileWatch::kFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Only the expected flag is asked for, because one step can raise both: creating a file
        // with text in it changes the folder and the file.
        EXPECT_NE(WaitChanges(m_watch) & c.expected, 0u);
        EXPECT_TRUE(m_watch.IsWatching());
    }
}

TEST_F(FileWatchTest, TheFolderWatchOutlivesARotationAndIgnoresOtherFiles)
{
    const std::string rotated = m_path + ".1";
    ASSERT_EQ(::rename(m_path.c_str(), rotated.c_str()), 0);
    TempDir::write(m_path, "new\n");
    // The rename and the new file come before any wait, so the flags of both are gathered in one
    // result.
    EXPECT_EQ(WaitChanges(m_watch), static_cast<unsigned>(IFileWatch::kFolder | IFileWatch::kFile));
    // The rotated file and any other file in the folder are not followed:
    // their changes come to the descriptor and are let go.
    TempDir::append(rotated, "late write to the old file\n");
    TempDir::write(m_dir.file("other.log"), "x\n");
    EXPECT_EQ(WaitChanges(m_watch), static_cast<unsigned>(IFileWatch::kNone));
    // The new file under the name is.
    TempDir::append(m_path, "two\n");
    EXPECT_EQ(WaitChanges(m_watch), static_cast<unsigned>(IFileWatch::kFile));
}

TEST_F(FileWatchTest, AFamilyHearsOfEveryNameInItsFolder)
{
    // The same object, already watching app.log, is given a new path here and must follow that one
    // from now on.
    ASSERT_TRUE(m_watch.Watch(m_dir.file("app-*.log"), true));
    TempDir::write(m_dir.file("app-2.log"), "new member\n");
    EXPECT_NE(WaitChanges(m_watch) & IFileWatch::kFolder, 0u);
    TempDir::append(m_dir.file("app-2.log"), "written\n");
    // The name is already known, so writing to it must raise kFile alone, without kFolder.
    EXPECT_EQ(WaitChanges(m_watch), static_cast<unsigned>(IFileWatch::kFile));
}

TEST_F(FileWatchTest, AFolderThatIsMissingOrGoneEndsTheWatching)
{
    CFileWatch other;
    EXPECT_FALSE(other.Watch(m_dir.file("no-such-folder/app.log"), false));
    EXPECT_FALSE(other.IsWatching());
    EXPECT_EQ(other.Handle(), -1);

    const std::string folder = m_dir.file("logs");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    TempDir::write(folder + "/a.log", "a\n");
    ASSERT_TRUE(other.Watch(folder + "/a.log", false));
    // The file has to go first, as rmdir() removes only an empty folder.
    ASSERT_EQ(::unlink((folder + "/a.log").c_str()), 0);
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    // The end of the watching must itself be told, or a caller waiting on the descriptor would not
    // learn that it has to look for itself.
    EXPECT_NE(WaitChanges(other), 0u);
    EXPECT_FALSE(other.IsWatching());
}

} // namespace
