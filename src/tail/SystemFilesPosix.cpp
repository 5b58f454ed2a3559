#include "tail/SystemFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

namespace SystemFiles {

bool IdentityOf(const std::string& path, SIdentity& identity)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    identity.device = static_cast<uint64_t>(st.st_dev);
    identity.index = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool IsSymbolicLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NameMatches(std::string_view pattern, std::string_view name)
{
    // FNM_PERIOD: a hidden file only for a pattern that asks for the dot.
    return ::fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), FNM_PERIOD) == 0;
}

int WriteReplacing(const std::string& path, const std::string& folder, std::string_view bytes)
{
    // Beside the target, so that the rename stays on one file system.
    std::string strTemp = folder;
    if (!strTemp.empty() && strTemp.back() != '/')
        strTemp += '/';
    strTemp += '.';
    strTemp += BaseName(path);
    strTemp += ".XXXXXX";
    const int fd = ::mkstemp(strTemp.data());
    if (fd < 0)
        return errno;

    // mkstemp makes the file for its owner only; a saved text gets the
    // permissions any new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int nErrno = 0;
    if (::fchmod(fd, 0666 & ~mask) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0)
        nErrno = errno;
    if (::close(fd) != 0 && nErrno == 0)
        nErrno = errno;
    if (nErrno == 0 && ::rename(strTemp.c_str(), path.c_str()) != 0)
        nErrno = errno;
    if (nErrno != 0)
        ::unlink(strTemp.c_str());
    return nErrno;
}

} // namespace SystemFiles
