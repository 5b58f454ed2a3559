#include "tail/CFileWatch.h"

#include "tail/CPosixFileAccess.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// What changes a followed file: its bytes, its status (a permission change
// or a touch), its going away under its name.
constexpr uint32_t kFileMask = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// A folder also tells of the files in it: writes to them (so a family's
// members need no watch of their own), and names coming and going
// (rotation, deletion, re-creation, a family's new member).
constexpr uint32_t kFolderMask = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

CFileWatch::~CFileWatch()
{
    Unwatch();
}

void CFileWatch::Unwatch()
{
    // Closing the instance drops its watches with it.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_wdFile = -1;
    m_wdFolder = -1;
}

bool CFileWatch::Watch(const std::string& path, bool bFamily)
{
    Unwatch();
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    m_strPath = path;
    m_strName = slash == std::string::npos ? path : path.substr(slash + 1);
    m_bFamily = bFamily;

    // A network file system tells only of the changes made on this machine;
    // its files are polled on the timer as before.
    struct statfs fs;
    if (::statfs(folder.c_str(), &fs) != 0 ||
        !CPosixFileAccess::IsLocalFileSystem(static_cast<long>(fs.f_type)))
        return false;
    // Each view has its own instance; the system's limit on instances or on
    // watches refuses one here, and that view polls on its timer.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_wdFolder = ::inotify_add_watch(m_fd, folder.c_str(), kFolderMask);
    if (m_wdFolder < 0) {
        Unwatch();
        return false;
    }
    WatchFile();
    return true;
}

void CFileWatch::WatchFile()
{
    // The folder tells of writes to the files in it; the file's own watch is
    // there for a path that is a link to a file in another folder. A family
    // is only ever followed in its pattern's folder.
    if (m_bFamily || m_fd < 0)
        return;
    if (m_wdFile >= 0)
        ::inotify_rm_watch(m_fd, m_wdFile);
    // Missing now: the folder tells when it comes.
    m_wdFile = ::inotify_add_watch(m_fd, m_strPath.c_str(), kFileMask);
}

unsigned CFileWatch::TakeChanges()
{
    if (m_fd < 0)
        return kNone;
    unsigned changes = kNone;
    bool bRewatchFile = false;
    alignas(inotify_event) char buf[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (const char* p = buf; p < buf + n;) {
            inotify_event event;
            std::memcpy(&event, p, sizeof event);
            const char* name = p + sizeof(inotify_event);
            p += sizeof(inotify_event) + event.len;
            if (event.mask & IN_Q_OVERFLOW) {
                // Some were lost: anything may have happened.
                changes |= kFile | kFolder;
                bRewatchFile = true;
                continue;
            }
            if (event.wd == m_wdFolder) {
                if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    // The folder itself went: nothing more will be told.
                    changes |= kFolder;
                    m_wdFolder = -1;
                    continue;
                }
                const bool bOurs = event.len > 0 && m_strName == name;
                if (!m_bFamily && !bOurs)
                    continue;
                if (event.mask & (IN_MODIFY | IN_ATTRIB)) {
                    changes |= kFile;
                } else {
                    changes |= kFolder;
                    bRewatchFile = true;
                }
            } else if (event.wd == m_wdFile) {
                changes |= kFile;
                if (event.mask & (IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED))
                    bRewatchFile = true;
            }
        }
    }
    if (bRewatchFile)
        WatchFile();
    if (m_wdFolder < 0)
        Unwatch();
    return changes;
}
