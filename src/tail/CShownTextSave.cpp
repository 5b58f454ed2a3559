#include "tail/CShownTextSave.h"

#include "tail/CCp949Decoder.h"
#include "tail/CFileFamily.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The place a path names once its folders are resolved, following a final
// symbolic link even when what it points at does not exist (yet).
fs::path ResolvedPlace(const std::string& strPath)
{
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(strPath), ec);
    if (ec)
        return fs::path(strPath).lexically_normal();
    // A chain of links ends somewhere or loops; a loop names nothing.
    for (int hops = 0; hops < 40; ++hops) {
        const fs::path parent = fs::weakly_canonical(path.parent_path(), ec);
        if (ec)
            break;
        path = parent / path.filename();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path.lexically_normal();
        const fs::path target = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.lexically_normal();
}

// Whether a file written at strPath would belong to the family of a followed
// pattern: the window would follow it next. The name in its folder and the
// place it resolves to both count.
bool JoinsFamily(const std::string& strPath, const std::string& strPattern)
{
    const CFileFamily family(strPattern);
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(family.GetFolder()), ec), ec);
    if (ec)
        return false;
    const fs::path named = fs::absolute(fs::path(strPath), ec);
    if (ec)
        return false;
    const fs::path namedParent = fs::weakly_canonical(named.parent_path(), ec);
    for (const fs::path& place : {ec ? named : namedParent / named.filename(), ResolvedPlace(strPath)}) {
        if (place.parent_path() == folder && family.Matches(place.filename().string()))
            return true;
    }
    return false;
}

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

CShownTextSave::SOutcome Failure(int nErrno)
{
    CShownTextSave::SOutcome outcome;
    outcome.eResult = CShownTextSave::EResult::Failed;
    outcome.nErrno = nErrno;
    return outcome;
}

} // namespace

std::string CShownTextSave::Encode(std::string_view utf8, ESourceEncoding eEncoding)
{
    if (eEncoding == ESourceEncoding::Utf8)
        return std::string(utf8);
    return CCp949Decoder::EncodeWith(utf8, '?');
}

bool CShownTextSave::ResolvesTo(const std::string& strPath, const std::string& strFollowed)
{
    if (strPath.empty() || strFollowed.empty())
        return false;
    if (CFileFamily::IsPattern(strFollowed))
        return JoinsFamily(strPath, strFollowed);
    struct stat a {};
    struct stat b {};
    const bool bPathExists = ::stat(strPath.c_str(), &a) == 0;
    const bool bFollowedExists = ::stat(strFollowed.c_str(), &b) == 0;
    if (bPathExists && bFollowedExists && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return true;
    // Two different existing files are two files; otherwise the names decide.
    if (bPathExists && bFollowedExists)
        return false;
    return ResolvedPlace(strPath) == ResolvedPlace(strFollowed);
}

CShownTextSave::SOutcome CShownTextSave::Save(const std::string& strPath, std::string_view bytes,
                                              const std::vector<std::string>& followed)
{
    for (const std::string& strFollowed : followed) {
        if (ResolvesTo(strPath, strFollowed)) {
            SOutcome outcome;
            outcome.eResult = EResult::RefusedFollowed;
            outcome.strFollowed = strFollowed;
            return outcome;
        }
    }

    const fs::path target(strPath);
    if (target.filename().empty())
        return Failure(EISDIR);
    struct stat st {};
    if (::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return Failure(EISDIR);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Beside the target, so that the rename stays on one file system.
    std::string strHidden(1, '.');
    strHidden += target.filename().string();
    strHidden += ".XXXXXX";
    std::string strTemp = (folder / strHidden).string();
    const int fd = ::mkstemp(strTemp.data());
    if (fd < 0)
        return Failure(errno);

    // mkstemp makes the file for its owner only; a saved text gets the
    // permissions any new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int nErrno = 0;
    if (::fchmod(fd, 0666 & ~mask) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0)
        nErrno = errno;
    if (::close(fd) != 0 && nErrno == 0)
        nErrno = errno;
    if (nErrno == 0 && ::rename(strTemp.c_str(), strPath.c_str()) != 0)
        nErrno = errno;
    if (nErrno != 0) {
        ::unlink(strTemp.c_str());
        return Failure(nErrno);
    }
    SOutcome outcome;
    outcome.eResult = EResult::Saved;
    return outcome;
}
