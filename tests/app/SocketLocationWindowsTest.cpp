// Where the open requests go on Windows, and who may send them: a named pipe
// of the user's own, a folder owned by the user, a peer that runs as the
// same user.
#include "app/CSocketLocation.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

TEST(SocketLocationWindows, ThePipeIsNamedAfterTheUser)
{
    const std::string name = CSocketLocation::SocketPath();
    EXPECT_EQ(name.rfind("skarvo-open-S-1-", 0), 0u) << name;
    EXPECT_EQ(name.find_first_of("\\/:"), std::string::npos) << name;
    EXPECT_EQ(CSocketLocation::SocketPath(), name);
}

TEST(SocketLocationWindows, OnlyAFolderOfTheUsersOwnIsPrivate)
{
    TempDir dir;
    EXPECT_TRUE(CSocketLocation::IsPrivateDirectory(dir.path(), 0));
    TempDir::write(dir.file("plain"), "x");
    EXPECT_FALSE(CSocketLocation::IsPrivateDirectory(dir.file("plain"), 0));
    EXPECT_FALSE(CSocketLocation::IsPrivateDirectory(dir.file("missing"), 0));
    EXPECT_FALSE(CSocketLocation::IsPrivateDirectory("", 0));
}

TEST(SocketLocationWindows, APeerOfTheSameUserIsKnownByItsPipe)
{
    const std::wstring name = L"\\\\.\\pipe\\skarvo-test-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                             4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const HANDLE client =
        ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CSocketLocation::IsSameUserPeer(static_cast<int>(reinterpret_cast<intptr_t>(server))));
    // A handle that is no pipe has no peer.
    TempDir dir;
    TempDir::write(dir.file("f"), "x");
    const HANDLE file = ::CreateFileA(dir.file("f").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CSocketLocation::IsSameUserPeer(static_cast<int>(reinterpret_cast<intptr_t>(file))));
    ::CloseHandle(file);
    ::CloseHandle(client);
    ::CloseHandle(server);
}

} // namespace
