#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The few questions about files and names the save command and the file
// family ask of the operating system, one implementation per platform. Paths
// are UTF-8.
namespace SystemFiles {

// The characters that end a folder's name in a path.
#if defined(_WIN32)
inline constexpr std::string_view kSeparators = "/\\";
#else
inline constexpr std::string_view kSeparators = "/";
#endif

// What names a file itself, wherever it is linked from: device and inode on
// POSIX, the volume's serial number and the file index on Windows.
struct SIdentity {
    uint64_t device = 0;
    uint64_t index = 0;
    bool operator==(const SIdentity&) const = default;
};

// The identity of what path names now, through links; false when nothing
// is there (or it cannot be asked).
bool IdentityOf(const std::string& path, SIdentity& identity);
// Whether path itself (not what it leads to) is a symbolic link.
bool IsSymbolicLink(const std::string& path);
// Whether path names a folder now, through links.
bool IsFolder(const std::string& path);

// Whether a file name matches a family's pattern ('*', '?', "[...]"): the
// way the platform's shells match names. A name with a leading dot matches
// only a pattern that starts with one; on Windows letters match in either
// case, as the file system names them.
bool NameMatches(std::string_view pattern, std::string_view name);

// Writes bytes to a new file in folder and puts it in place of path in one
// step, so that a reader sees the old text or the new, never a part; the
// new file gets the permissions any new file of the user gets. 0 on
// success, else an errno value that says why, with nothing left behind.
int WriteReplacing(const std::string& path, const std::string& folder, std::string_view bytes);

} // namespace SystemFiles
