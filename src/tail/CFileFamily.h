#pragma once

#include "tail/IFileAccess.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Logs named by date or sequence (app-20261217.log, server.log.3) make a
// family: a folder and a name pattern, the last component of a path that
// holds '*' or '?'. A window on the family follows its newest member.
//
// Names match as fnmatch has it ('*', '?', "[...]", a backslash quotes), one
// folder deep; a name starting with '.' belongs only to a pattern that starts
// with '.'. Members are regular files, or symbolic links to them (counted by
// the time of the file they lead to); folders, sockets, FIFOs and devices
// are not.
class CFileFamily {
  public:
    // How often the family of a followed file is looked at again, in ms.
    static constexpr int64_t kRescanMs = 5000;

    // True when the path's last component holds '*' or '?'. Wildcards in a
    // folder part make no pattern: such a path is a plain file name (a
    // folder may be called "*").
    static bool IsPattern(std::string_view path);

    // pattern: a path whose last component is the name pattern; a path
    // without a folder means the current one.
    explicit CFileFamily(std::string_view pattern);

    const std::string& GetFolder() const { return m_strFolder; }
    const std::string& GetNamePattern() const { return m_strName; }
    // The full path of a name in the family's folder.
    std::string PathOf(std::string_view name) const;

    bool Matches(std::string_view name) const;

    struct SMember {
        std::string strName;
        int64_t mtimeNs = 0;
    };
    // The index of the newest member: latest modification time, and of
    // equal times the greatest name (byte order). -1 for none.
    static int Newest(const std::vector<SMember>& members);

    // Looks at the folder: the full path of the newest member, empty when
    // nothing matches (or the folder cannot be read).
    std::string FindNewest(IFileAccess& access) const;

  private:
    std::string m_strFolder;
    std::string m_strName;
};
