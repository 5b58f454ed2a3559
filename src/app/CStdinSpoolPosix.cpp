#include "app/CStdinSpool.h"

#include "app/CSocketLocation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::string CStdinSpool::FolderPath()
{
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return std::string();
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/skarvo/spool";
}

bool CStdinSpool::EnsureFolder(const std::string& dir)
{
    if (dir.empty() || dir.front() != '/')
        return false;
    // Every missing folder on the way is made private; those that exist are
    // left as they are, only the spool folder itself must be ours alone.
    for (std::size_t pos = dir.find('/', 1); pos != std::string::npos; pos = dir.find('/', pos + 1))
        mkdir(dir.substr(0, pos).c_str(), 0700);
    mkdir(dir.c_str(), 0700);
    return CSocketLocation::IsPrivateDirectory(dir, getuid());
}

CStdinSpool::SCreated CStdinSpool::Create(const std::string& dir, std::time_t now)
{
    SCreated created;
    if (dir.empty()) {
        created.error = "캐시 폴더를 알 수 없습니다 ($XDG_CACHE_HOME도 $HOME도 절대 경로가 아닙니다)";
        return created;
    }
    if (!EnsureFolder(dir)) {
        created.error = dir + ": 이 사용자만 쓸 수 있는 폴더를 만들 수 없습니다";
        return created;
    }
    std::tm tm{};
    localtime_r(&now, &tm);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path = dir + "/" + MakeName(tm, static_cast<long>(getpid()), RandomTag());
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            created.error = path + ": " + std::strerror(errno);
            return created;
        }
        // A start that cleans up leftovers may have taken the file for one
        // before the lock was ours: then it is gone, and another is made.
        struct stat opened {};
        struct stat named {};
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &opened) != 0 || opened.st_nlink == 0 ||
            lstat(path.c_str(), &named) != 0 || !SameFile(opened, named)) {
            close(fd);
            continue;
        }
        fchmod(fd, 0600);
        created.fd = fd;
        created.path = path;
        return created;
    }
    created.error = dir + ": 새 파일을 만들 수 없습니다";
    return created;
}

bool CStdinSpool::TakeIfWriterGone(int fd)
{
    return fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) == 0;
}

bool CStdinSpool::RemoveIfDone(const std::string& path, const std::string& dir)
{
    // Whatever asked for it, only a spool of ours in our own folder goes.
    if (!IsSpoolPath(path, dir) || !CSocketLocation::IsPrivateDirectory(dir, getuid()))
        return false;
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != getuid())
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    bool bRemoved = false;
    // Nobody writes it and no window shows it: the exclusive lock is ours.
    // The folder is ours alone, so the name cannot change hands meanwhile.
    if (fstat(fd, &opened) == 0 && SameFile(opened, named) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        bRemoved = unlink(path.c_str()) == 0;
    close(fd);
    return bRemoved;
}

int CStdinSpool::RemoveLeftovers(const std::string& dir)
{
    if (dir.empty() || !CSocketLocation::IsPrivateDirectory(dir, getuid()))
        return 0;
    DIR* pDir = opendir(dir.c_str());
    if (pDir == nullptr)
        return 0;
    int nRemoved = 0;
    while (const dirent* entry = readdir(pDir)) {
        const std::string_view name = entry->d_name;
        if (IsSpoolName(name) && RemoveIfDone(dir + "/" + std::string(name), dir))
            ++nRemoved;
    }
    closedir(pDir);
    return nRemoved;
}

CStdinSpool::ECopyEnd CStdinSpool::Copy(int inFd, int outFd, int stopFd, std::size_t nChunk)
{
    const std::unique_ptr<char[]> buffer(new char[nChunk]);
    for (;;) {
        // Waiting in poll, not in read: an input left non-blocking by whoever
        // made it does not spin, and the stop is seen at once.
        pollfd fds[2] = {{inFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(fds, stopFd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return ECopyEnd::ReadFailed;
        }
        if (stopFd >= 0 && fds[1].revents != 0)
            return ECopyEnd::Stopped;
        const ssize_t n = read(inFd, buffer.get(), nChunk);
        if (n == 0)
            return ECopyEnd::InputEnded;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return ECopyEnd::ReadFailed;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(outFd, buffer.get() + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return ECopyEnd::WriteFailed;
            }
            done += w;
        }
    }
}
