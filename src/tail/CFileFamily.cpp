/*
 * Splits a path pattern into a folder and a name pattern, then picks the newest regular file in
 * that folder whose name matches. FindNewest lists the folder afresh on each call, narrows the
 * names with Matches, stats the rest and leaves the choice to Newest. Nothing but the two strings
 * is kept between calls.
 */
#include "tail/CFileFamily.h"

#include "tail/SystemFiles.h"

bool CFileFamily::IsPattern(std::string_view path)
{
    const std::size_t nSlash = path.find_last_of(SystemFiles::kSeparators);
    const std::string_view name = nSlash == std::string_view::npos ? path : path.substr(nSlash + 1);
    // A '[' alone makes no pattern, although Matches understands brackets: "app-[12].log" is a
    // plain name here, "app-[12]*.log" is not.
    return name.find_first_of("*?") != std::string_view::npos;
}

CFileFamily::CFileFamily(std::string_view pattern)
{
    // The root keeps its slash: "/app*.log" gives the folder "/", while "logs/app*.log" gives
    // "logs".
    const std::size_t nSlash = pattern.find_last_of(SystemFiles::kSeparators);
    // Without a folder, the current one.
    const std::string_view folder = nSlash == std::string_view::npos ? std::string_view(".")
                                    : nSlash == 0                    ? pattern.substr(0, 1)
                                                                     : pattern.substr(0, nSlash);
    const std::string_view name = nSlash == std::string_view::npos ? pattern : pattern.substr(nSlash + 1);
    m_strFolder.assign(folder.data(), folder.size());
    m_strName.assign(name.data(), name.size());
}

std::string CFileFamily::PathOf(std::string_view name) const
{
    std::string path = m_strFolder;
    // A folder that already ends in a separator, such as "/", gets no second one.
    if (path.empty() || SystemFiles::kSeparators.find(path.back()) == std::string_view::npos)
        path += '/';
    path += name;
    return path;
}

bool CFileFamily::Matches(std::string_view name) const
{
    return SystemFiles::NameMatches(m_strName, name);
}

int CFileFamily::Newest(const std::vector<SMember>& members)
{
    int nNewest = -1;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const SMember& m = members[i];
        const SMember* pBest = nNewest < 0 ? nullptr : &members[static_cast<std::size_t>(nNewest)];
        // Times 5, 9, 9 with names "c", "a", "b" give index 2: the later time wins first, then the
        // greater name, so the listing order does not matter.
        if (pBest == nullptr || m.mtimeNs > pBest->mtimeNs ||
            (m.mtimeNs == pBest->mtimeNs && m.strName > pBest->strName))
            nNewest = static_cast<int>(i);
    }
    return nNewest;
}

std::string CFileFamily::FindNewest(IFileAccess& access) const
{
    std::vector<std::string> names;
    if (!access.ListFolder(m_strFolder, names))
        return {};
    // Only the names that match are looked at more closely: a log folder
    // may hold thousands of other files.
    std::vector<SMember> members;
    for (std::string& name : names) {
        if (!Matches(name))
            continue;
        IFileAccess::SInfo info;
        // A match that fails the stat is skipped and the others still compete. PathOf reads the
        // name before it is moved into the member.
        if (access.StatRegular(PathOf(name), info))
            members.push_back(SMember{std::move(name), info.mtimeNs});
    }
    const int nNewest = Newest(members);
    return nNewest < 0 ? std::string() : PathOf(members[static_cast<std::size_t>(nNewest)].strName);
}
