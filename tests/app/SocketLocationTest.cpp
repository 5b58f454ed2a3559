/*
 * Checks on POSIX where the socket for open requests is placed and whose connections count as the
 * user's own. The directory rules come first, because the choice of path rests on them: a private
 * XDG_RUNTIME_DIR is used, and an unset, relative or open one leads to a folder under /tmp. The
 * last test asks about the peer of a connected socket.
 */
#include "app/CSocketLocation.h"

#include "EnvGuard.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(SocketLocation, PrivateDirectoryRules)
{
    TempDir dir;
    const std::string priv = dir.file("private");
    const std::string open = dir.file("open");
    const std::string link = dir.file("link");
    ASSERT_EQ(mkdir(priv.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // The umask can take bits away from mkdir's mode but not from chmod's, so the mode is exactly
    // 0755 here.
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    // The link points at the directory that passes, so its refusal below can come only from its
    // being a link.
    ASSERT_EQ(symlink(priv.c_str(), link.c_str()), 0);
    const unsigned uid = getuid();

    EXPECT_TRUE(CSocketLocation::IsPrivateDirectory(priv, uid));
    EXPECT_FALSE(CSocketLocation::IsPrivateDirectory(open, uid)) << "others may enter";
    EXPECT_FALSE(CSocketLocation::IsPrivateDirectory(link, uid)) << "a link is not followed";
    EXPECT_FALSE(CSocketLocation::IsPrivateDirectory(priv, uid + 1)) << "someone else's";
    EXPECT_FALSE(CSocketLocation::IsPrivateDirectory(dir.file("missing"), uid));
    EXPECT_FALSE(CSocketLocation::IsPrivateDirectory("", uid));
}

TEST(SocketLocation, UsesAPrivateRuntimeDirectory)
{
    EnvGuard guard("XDG_RUNTIME_DIR");
    TempDir dir;
    const std::string runtime = dir.file("run");
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(CSocketLocation::SocketPath(), runtime + "/skarvo-open");
}

TEST(SocketLocation, FallsBackToAPrivateTmpFolder)
{
    EnvGuard guard("XDG_RUNTIME_DIR");
    TempDir dir;
    const std::string shared = dir.file("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const std::string expected = "/tmp/skarvo-" + std::to_string(getuid());
    // The cast gives the list one element type; a bare nullptr beside const char* would not let it
    // be deduced. Null stands for the variable being unset.
    for (const char* value : {static_cast<const char*>(nullptr), "relative", shared.c_str()}) {
        if (value == nullptr)
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", value, 1);
        EXPECT_EQ(CSocketLocation::SocketPath(), expected + "/skarvo-open") << (value ? value : "(unset)");
    }
    // The calls above have left the folder in place. lstat does not follow links, so a link there
    // would fail S_ISDIR.
    struct stat st {};
    ASSERT_EQ(lstat(expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SocketLocation, PeerOfOwnSocketIsSameUser)
{
    int fds[2];
    // Both ends belong to this process, so the peer's user is the user running the test.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_TRUE(CSocketLocation::IsSameUserPeer(fds[0]));
    close(fds[0]);
    close(fds[1]);
    EXPECT_FALSE(CSocketLocation::IsSameUserPeer(-1)) << "no socket, no trust";
}

} // namespace
