/*
 * Finds a folder for the open-request socket and compares callers' uids. SocketPath puts each
 * candidate folder through IsPrivateDirectory before appending the socket's name. IsSameUserPeer
 * works apart from them, asking the kernel about an already connected descriptor.
 */
#include "app/CSocketLocation.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSocketName = "skarvo-open";

} // namespace

bool CSocketLocation::IsPrivateDirectory(const std::string& dir, unsigned uid)
{
    struct stat st {};
    // lstat does not follow a link, so a link to a private folder fails the S_ISDIR test below.
    if (dir.empty() || lstat(dir.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

std::string CSocketLocation::SocketPath()
{
    const unsigned uid = getuid();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        if (IsPrivateDirectory(runtime, uid))
            return std::string(runtime) + "/" + kSocketName;
    }
    const std::string dir = "/tmp/skarvo-" + std::to_string(uid);
    // EEXIST is normal once an earlier start has made the folder; the check below then decides
    // whether it is used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    // A folder someone else made in our name, or one opened up, is not used.
    if (!IsPrivateDirectory(dir, uid))
        return std::string();
    return dir + "/" + kSocketName;
}

bool CSocketLocation::IsSameUserPeer(int fd)
{
#ifdef SO_PEERCRED
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == getuid();
#else
    uid_t euid = 0;
    gid_t egid = 0;
    if (getpeereid(fd, &euid, &egid) != 0)
        return false;
    return euid == getuid();
#endif
}
