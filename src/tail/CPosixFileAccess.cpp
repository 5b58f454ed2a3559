#include "tail/CPosixFileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CPosixFileAccess::~CPosixFileAccess()
{
    Close();
}

bool CPosixFileAccess::Open(const std::string& path, SInfo& info)
{
    Close();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer and freeze the window. A FIFO, directory or device is refused
    // right after the open, so the flag only has to go before a read.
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
    m_bNonBlocking = true;
    info.size = static_cast<int64_t>(st.st_size);
    info.device = static_cast<uint64_t>(st.st_dev);
    info.inode = static_cast<uint64_t>(st.st_ino);
    return true;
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
    if (m_bNonBlocking) {
        // Regular files ignore the flag on most file systems, but not on all
        // (network and user-space ones may honour it): read blocking.
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return false;
        m_bNonBlocking = false;
    }
    while (got < count) {
        const ssize_t n = ::read(m_fd, buffer + got, count - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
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
    m_bNonBlocking = false;
}
