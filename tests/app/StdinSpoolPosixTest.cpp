// The spool's cases that need POSIX: its folder from the environment and
// its modes, links in the way, flock, and the copy from a pipe.
#include "app/CStdinSpool.h"

#include "EnvGuard.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string Name(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// A spool folder of the test's own, as the program makes it.
struct SpoolFolder : ::testing::Test {
    TempDir temp;
    std::string dir = temp.path() + "/cache/skarvo/spool";
    void SetUp() override { ASSERT_TRUE(CStdinSpool::EnsureFolder(dir)); }

    // A spool whose writer ended (crashed): made, then let go.
    std::string DeadSpool()
    {
        CStdinSpool::SCreated spool = CStdinSpool::Create(dir, std::time(nullptr));
        EXPECT_GE(spool.fd, 0) << spool.error;
        close(spool.fd);
        return spool.path;
    }
};

} // namespace

TEST(StdinSpool, FolderFromTheEnvironment)
{
    EnvGuard cache("XDG_CACHE_HOME");
    EnvGuard home("HOME");
    setenv("HOME", "/home/u", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/u/", 1);
    EXPECT_EQ(CStdinSpool::FolderPath(), "/var/cache/u/skarvo/spool");
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(CStdinSpool::FolderPath(), "/home/u/.cache/skarvo/spool");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(CStdinSpool::FolderPath(), "/home/u/.cache/skarvo/spool");
    setenv("HOME", "", 1);
    EXPECT_EQ(CStdinSpool::FolderPath(), "");
}

TEST(StdinSpool, FolderIsMadePrivateAndAnOpenOneIsRefused)
{
    TempDir temp;
    const std::string dir = temp.path() + "/a/b/skarvo/spool";
    ASSERT_TRUE(CStdinSpool::EnsureFolder(dir));
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Made already: taken as it is.
    EXPECT_TRUE(CStdinSpool::EnsureFolder(dir));
    chmod(dir.c_str(), 0755);
    EXPECT_FALSE(CStdinSpool::EnsureFolder(dir));
    EXPECT_LT(CStdinSpool::Create(dir, std::time(nullptr)).fd, 0);
    // A link in the folder's place is not followed.
    const std::string linked = temp.path() + "/link/skarvo/spool";
    ASSERT_TRUE(CStdinSpool::EnsureFolder(temp.path() + "/link/skarvo/real"));
    ASSERT_EQ(symlink((temp.path() + "/link/skarvo/real").c_str(), linked.c_str()), 0);
    EXPECT_FALSE(CStdinSpool::EnsureFolder(linked));
}

TEST_F(SpoolFolder, ANewSpoolIsPrivateNamedAfterItsStartAndLocked)
{
    const std::time_t now = std::time(nullptr);
    CStdinSpool::SCreated spool = CStdinSpool::Create(dir, now);
    ASSERT_GE(spool.fd, 0) << spool.error;
    EXPECT_TRUE(CStdinSpool::IsSpoolPath(spool.path, dir));
    std::tm tm{};
    localtime_r(&now, &tm);
    char expected[16];
    std::snprintf(expected, sizeof(expected), "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    EXPECT_EQ(CStdinSpool::StartTimeOf(Name(spool.path)), expected);
    struct stat st {};
    ASSERT_EQ(stat(spool.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    // A window watching it sees the writer until the writer lets go.
    const int watch = open(spool.path.c_str(), O_RDONLY);
    ASSERT_GE(watch, 0);
    EXPECT_FALSE(CStdinSpool::TakeIfWriterGone(watch));
    // Two spools of one second are two files.
    CStdinSpool::SCreated other = CStdinSpool::Create(dir, now);
    ASSERT_GE(other.fd, 0);
    EXPECT_NE(other.path, spool.path);
    close(other.fd);
    close(spool.fd);
    EXPECT_TRUE(CStdinSpool::TakeIfWriterGone(watch));
    close(watch);
}

TEST_F(SpoolFolder, LeftoversOfGoneWritersGoTheRestStays)
{
    const std::string dead = DeadSpool();
    const std::string dead2 = DeadSpool();
    CStdinSpool::SCreated live = CStdinSpool::Create(dir, std::time(nullptr));
    ASSERT_GE(live.fd, 0);
    // Ended, but a window shows it: its shared lock keeps it.
    const std::string shown = DeadSpool();
    const int window = open(shown.c_str(), O_RDONLY);
    ASSERT_TRUE(CStdinSpool::TakeIfWriterGone(window));
    // Things that are not spools, whatever they look like.
    const std::string notes = dir + "/notes.txt";
    TempDir::write(notes, "mine\n");
    const std::string outside = temp.file("precious.log");
    TempDir::write(outside, "precious\n");
    const std::string link = dir + "/stdin-20261217-140531-4242-aaaaaa.spool";
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    const std::string folder = dir + "/stdin-20261217-140531-4242-bbbbbb.spool";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);

    EXPECT_EQ(CStdinSpool::RemoveLeftovers(dir), 2);
    EXPECT_FALSE(Exists(dead));
    EXPECT_FALSE(Exists(dead2));
    EXPECT_TRUE(Exists(live.path));
    EXPECT_TRUE(Exists(shown));
    EXPECT_TRUE(Exists(notes));
    EXPECT_TRUE(Exists(link));
    EXPECT_EQ(TempDir::read(outside), "precious\n");
    EXPECT_TRUE(Exists(folder));

    // Once their writer and window are gone, they go too.
    close(live.fd);
    close(window);
    EXPECT_EQ(CStdinSpool::RemoveLeftovers(dir), 2);
    EXPECT_FALSE(Exists(live.path));
    EXPECT_FALSE(Exists(shown));
    EXPECT_TRUE(Exists(notes));
    EXPECT_TRUE(Exists(link));
}

TEST_F(SpoolFolder, OnlySpoolsInsideTheFolderAreEverRemoved)
{
    const std::string dead = DeadSpool();
    // Spool names elsewhere: another folder, a subfolder, a path that only
    // climbs back into the folder.
    TempDir other;
    const std::string elsewhere = other.file(Name(dead));
    TempDir::write(elsewhere, "not ours\n");
    const std::string sub = dir + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    const std::string nested = sub + "/" + Name(dead);
    TempDir::write(nested, "nested\n");
    EXPECT_FALSE(CStdinSpool::RemoveIfDone(elsewhere, dir));
    EXPECT_FALSE(CStdinSpool::RemoveIfDone(nested, dir));
    EXPECT_FALSE(CStdinSpool::RemoveIfDone(sub + "/../" + Name(dead), dir));
    EXPECT_FALSE(CStdinSpool::RemoveIfDone(dir + "/notes.txt", dir));
    EXPECT_TRUE(Exists(elsewhere));
    EXPECT_TRUE(Exists(nested));
    EXPECT_TRUE(Exists(dead));
    // A folder others may enter is not trusted, even with a dead spool in it.
    chmod(dir.c_str(), 0711);
    EXPECT_FALSE(CStdinSpool::RemoveIfDone(dead, dir));
    EXPECT_EQ(CStdinSpool::RemoveLeftovers(dir), 0);
    chmod(dir.c_str(), 0700);
    EXPECT_TRUE(CStdinSpool::RemoveIfDone(dead, dir));
    EXPECT_FALSE(Exists(dead));
}

TEST_F(SpoolFolder, CopyTakesEveryByteInBoundedChunksAndStopsWhenAsked)
{
    CStdinSpool::SCreated spool = CStdinSpool::Create(dir, std::time(nullptr));
    ASSERT_GE(spool.fd, 0);
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    std::string data;
    for (int i = 0; data.size() < 3 * 1024 * 1024; ++i)
        data += "line " + std::to_string(i) + " 표준 입력\n";
    std::thread writer([&] {
        for (std::size_t done = 0; done < data.size();) {
            const ssize_t n =
                write(in[1], data.data() + done, std::min<std::size_t>(100000, data.size() - done));
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
        close(in[1]);
    });
    EXPECT_EQ(CStdinSpool::Copy(in[0], spool.fd, -1, 4096), CStdinSpool::ECopyEnd::InputEnded);
    writer.join();
    close(in[0]);
    close(spool.fd);
    EXPECT_EQ(TempDir::read(spool.path), data);

    // An input that never ends: the stop ends the copy.
    int never[2];
    int stop[2];
    ASSERT_EQ(pipe(never), 0);
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(write(never[1], "abc", 3), 3);
    const int out = open(temp.file("out").c_str(), O_WRONLY | O_CREAT, 0600);
    std::thread stopper([&] {
        // The bytes are in before the stop comes.
        while (TempDir::read(temp.file("out")).size() < 3)
            std::this_thread::yield();
        ASSERT_EQ(write(stop[1], "x", 1), 1);
    });
    EXPECT_EQ(CStdinSpool::Copy(never[0], out, stop[0]), CStdinSpool::ECopyEnd::Stopped);
    stopper.join();
    EXPECT_EQ(TempDir::read(temp.file("out")), "abc");
    for (int fd : {never[0], never[1], stop[0], stop[1], out})
        close(fd);
}
