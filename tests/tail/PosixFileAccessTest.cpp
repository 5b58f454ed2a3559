// The POSIX file access on its own: which file systems (by their statfs
// type) are trusted with a status query of a path, and when a change time
// counts as settled.
#include "TempDir.h"
#include "tail/CPosixFileAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/vfs.h>
#include <utility>

namespace {

TEST(PosixFileAccess, OnlyLocalFileSystemsAreTrustedWithoutAnOpen)
{
    const std::pair<long, bool> cases[] = {
        {0xEF53, true},      // ext4
        {0x58465342, true},  // xfs
        {0x9123683E, true},  // btrfs
        {0x01021994, true},  // tmpfs
        {0x794C7630, true},  // overlayfs
        {0x6969, false},     // nfs
        {0xFF534D42, false}, // cifs
        {0xFE534D42, false}, // smb2
        {0x65735546, false}, // fuse (sshfs and the like)
        {0x01021997, false}, // 9p
        {0x00C36400, false}, // ceph
        {0, false},
    };
    for (const auto& [nType, bLocal] : cases)
        EXPECT_EQ(CPosixFileAccess::IsLocalFileSystem(nType), bLocal) << std::hex << nType;
}

TEST(PosixFileAccess, AChangeTimeTooCloseToTheStatusIsNotTrusted)
{
    TempDir dir;
    struct statfs fs;
    ASSERT_EQ(::statfs(dir.path().c_str(), &fs), 0);
    if (!CPosixFileAccess::IsLocalFileSystem(static_cast<long>(fs.f_type)))
        GTEST_SKIP() << "the temporary folder is on a network file system";
    const std::string path = dir.file("f.log");
    TempDir::write(path, "text\n");
    const int64_t nSettle = CPosixFileAccess::kSettledNs;
    CPosixFileAccess file(nSettle);
    IFileAccess::SInfo info;
    ASSERT_TRUE(file.Open(path, info));
    file.Close();
    // The same file, unchanged, with its status taken just before or just
    // after the change time settled.
    info.observedNs = info.ctimeNs + nSettle - 1;
    EXPECT_FALSE(file.IsUnchanged(path, info));
    info.observedNs = info.ctimeNs + nSettle;
    EXPECT_TRUE(file.IsUnchanged(path, info));
    // No change time known, or no file: it cannot tell.
    IFileAccess::SInfo unknown = info;
    unknown.ctimeNs = 0;
    EXPECT_FALSE(file.IsUnchanged(path, unknown));
    EXPECT_FALSE(file.IsUnchanged(dir.file("none.log"), info));
}

} // namespace
