#include "tail/CPosixFileAccess.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#endif

namespace {

int64_t ToNs(const timespec& t)
{
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t WallClockNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return ToNs(now);
}

void FillInfo(const struct stat& st, IFileAccess::SInfo& info)
{
    info.size = static_cast<int64_t>(st.st_size);
    info.device = static_cast<uint64_t>(st.st_dev);
    info.inode = static_cast<uint64_t>(st.st_ino);
    info.mtimeNs = ToNs(st.st_mtim);
    info.ctimeNs = ToNs(st.st_ctim);
    info.observedNs = WallClockNs();
    info.generation = 0;
}

} // namespace

CPosixFileAccess::~CPosixFileAccess()
{
    Close();
}

bool CPosixFileAccess::Open(const std::string& path, SInfo& info)
{
    Close();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer and freeze the window. A FIFO, directory or device is refused
    // right after the open. The flag stays for the reads: some files that
    // call themselves regular (/proc/kmsg) make a blocking read wait for
    // data that may never come.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    FillInfo(st, info);
    if (info.device != m_nCheckedDevice) {
        struct statfs fs;
        m_bDeviceLocal = ::fstatfs(fd, &fs) == 0 && IsLocalFileSystem(static_cast<long>(fs.f_type));
        m_nCheckedDevice = info.device;
    }
#if defined(FS_IOC_GETVERSION)
    // A file system may hand a freed inode number straight to the next new
    // file (ext4 does), so a file deleted and recreated between two reads
    // can come back under the same number; its generation tells them apart.
    // Where there is none, the number alone has to do.
    long generation = 0;
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0)
        info.generation = static_cast<uint64_t>(generation);
#endif
    return true;
}

bool CPosixFileAccess::IsUnchanged(const std::string& path, const SInfo& last)
{
    // The generation that tells a recreated file from the old one under a
    // reused inode number needs an open file. Without it the change time
    // stands in: a new file gets the time of its making, so it differs from
    // the old file's last change unless both fell in one tick of the file
    // clock, which a change time that had settled before the last status
    // was taken rules out. Any write, truncation, permission change or
    // rename moves the change time too. A file on a network file system is
    // always opened: a status query there may be answered from a cache.
    if (last.ctimeNs == 0 || last.observedNs - last.ctimeNs < m_nSettledNs)
        return false;
    if (last.device != m_nCheckedDevice || !m_bDeviceLocal)
        return false;
    SInfo now;
    return StatRegular(path, now) && now.device == last.device && now.inode == last.inode &&
           now.size == last.size && now.mtimeNs == last.mtimeNs && now.ctimeNs == last.ctimeNs;
}

bool CPosixFileAccess::IsLocalFileSystem(long nType)
{
    switch (static_cast<unsigned long>(nType) & 0xFFFFFFFFUL) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0x794C7630: // overlayfs
    case 0xCA451A4E: // bcachefs
    case 0x3153464A: // jfs
    case 0x52654973: // reiserfs
    case 0x4D44:     // vfat
    case 0x2011BAB0: // exfat
    case 0x5346544E: // ntfs3
        return true;
    default:
        return false;
    }
}

bool CPosixFileAccess::GetSize(int64_t& size)
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    size = static_cast<int64_t>(st.st_size);
    return true;
}

bool CPosixFileAccess::Seek(int64_t offset)
{
    if (m_fd < 0 || offset < 0)
        return false;
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool CPosixFileAccess::Read(char* buffer, size_t count, size_t& got)
{
    got = 0;
    if (m_fd < 0)
        return false;
    while (got < count) {
        const ssize_t n = ::read(m_fd, buffer + got, count - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Nothing more for now: what was read counts, the rest comes
            // with a later tick.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return true;
}

void CPosixFileAccess::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool CPosixFileAccess::ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return true;
}

bool CPosixFileAccess::StatRegular(const std::string& path, SInfo& info)
{
    // stat, not lstat: a link to a log counts as that log, by its time.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FillInfo(st, info);
    return true;
}
