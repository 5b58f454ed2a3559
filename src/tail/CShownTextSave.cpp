#include "tail/CShownTextSave.h"

#include "tail/CCp949Decoder.h"
#include "tail/CFileFamily.h"

#include "tail/SystemFiles.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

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
        if (!SystemFiles::IsSymbolicLink(path.string()))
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
    SystemFiles::SIdentity a;
    SystemFiles::SIdentity b;
    const bool bPathExists = SystemFiles::IdentityOf(strPath, a);
    const bool bFollowedExists = SystemFiles::IdentityOf(strFollowed, b);
    if (bPathExists && bFollowedExists && a == b)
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
    if (SystemFiles::IsFolder(strPath))
        return Failure(EISDIR);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const int nErrno = SystemFiles::WriteReplacing(strPath, folder.string(), bytes); nErrno != 0)
        return Failure(nErrno);
    SOutcome outcome;
    outcome.eResult = EResult::Saved;
    return outcome;
}
