/*
 * Answers questions about files (identity, link, folder, name pattern) and replaces a file's
 * contents, all through the Win32 API. Paths arrive as UTF-8 and pass through WindowsPath::Wide
 * before a file call, which also carries long ones past the classic length limit. The queries
 * report failure as false, while WriteReplacing returns 0 or an errno value that ErrnoOf derives
 * from the Windows error. A save is written to a temporary file and moved over the target as the
 * last step, so the target itself is not opened for writing. No state is kept between calls.
 */
#include "tail/SystemFiles.h"
#include "tail/WindowsPath.h"

#include <cerrno>
#include <cwctype>
#include <random>

#include <windows.h>

namespace {

std::wstring FromUtf8(std::string_view utf8)
{
    if (utf8.empty())
        return std::wstring();
    // The first call only measures. Since the length is passed explicitly, the count holds no
    // terminating null and is exactly the size of the string filled by the second call.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// The errno value closest to a Windows error, for the messages that name
// why a save failed.
int ErrnoOf(DWORD nError)
{
    switch (nError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return EINVAL;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    default:
        return EIO;
    }
}

// '*', '?' and "[...]" ("[!...]" or "[^...]" for the complement, "a-z"
// for a range) over UTF-16 units, letters in either case.
bool Match(std::wstring_view pattern, std::wstring_view name)
{
    const auto fold = [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); };
    std::size_t p = 0;
    std::size_t n = 0;
    // Only the latest '*' is remembered: starP is the pattern position after it, starN the name
    // position where the text after the star is currently tried. "*.log" on "a.b.log" fails at 0,
    // gets one unit further at 1, fails at 2 and succeeds at 3.
    std::size_t starP = std::wstring_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starP = ++p;
            starN = n;
            continue;
        }
        bool bOne = false;
        std::size_t next = p + 1;
        if (p < pattern.size() && pattern[p] == L'?') {
            bOne = true;
        } else if (p < pattern.size() && pattern[p] == L'[') {
            std::size_t q = p + 1;
            const bool bNegate = q < pattern.size() && (pattern[q] == L'!' || pattern[q] == L'^');
            if (bNegate)
                ++q;
            bool bIn = false;
            bool bClosed = false;
            // A ']' directly after the opening, or after the negation sign, is a member of the set
            // and does not close it, so "[]]" matches "]".
            for (bool bFirst = true; q < pattern.size(); bFirst = false) {
                if (pattern[q] == L']' && !bFirst) {
                    bClosed = true;
                    break;
                }
                wchar_t lo = pattern[q];
                wchar_t hi = lo;
                // A '-' just before the closing ']' is an ordinary member: "[a-]" matches 'a' or
                // '-'.
                if (q + 2 < pattern.size() && pattern[q + 1] == L'-' && pattern[q + 2] != L']') {
                    hi = pattern[q + 2];
                    q += 3;
                } else {
                    ++q;
                }
                const wchar_t c = fold(name[n]);
                // The unfolded test keeps what lies between the two cases: for "[A-z]" the folded
                // range is a to z, which lacks '_', while the range as written holds it.
                if ((c >= fold(lo) && c <= fold(hi)) || (name[n] >= lo && name[n] <= hi))
                    bIn = true;
            }
            if (bClosed) {
                bOne = bIn != bNegate;
                next = q + 1;
            } else {
                // An unclosed '[' is a character of its own.
                bOne = name[n] == L'[';
            }
        } else if (p < pattern.size()) {
            bOne = fold(pattern[p]) == fold(name[n]);
        }
        if (bOne) {
            p = next;
            // An exhausted pattern leaves bOne false, so name units left over also land in the
            // branches below: the last star takes one more unit, or the match fails.
            ++n;
        } else if (starP != std::wstring_view::npos) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up here, and trailing stars can stand for nothing. Anything else left in
    // the pattern means no match.
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

HANDLE OpenForStatus(const std::wstring& wide)
{
    // FILE_READ_ATTRIBUTES with full sharing avoids getting in the way of a program that is
    // writing the file. FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened. The caller
    // closes the handle.
    return ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

namespace WindowsPath {

std::wstring Wide(const std::string& utf8)
{
    std::wstring wide = FromUtf8(utf8);
    if (wide.size() < MAX_PATH - 12)
        return wide;
    // Past the classic limit only the "\\?\" form reaches the file; it is
    // taken as it stands, so the full path is worked out here.
    const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return wide;
    // The measuring call counts the terminating null, a successful second call does not. So got >=
    // n means the path no longer fitted, and the plain wide path is returned instead.
    std::wstring full(n, L'\0');
    const DWORD got = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n)
        return wide;
    full.resize(got);
    // This test comes before the next one because a "\\?\" path also starts with two backslashes.
    // A share changes from "\\server\share\x" to "\\?\UNC\server\share\x".
    if (full.starts_with(L"\\\\?\\"))
        return full;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string Utf8(const wchar_t* wide)
{
    // With -1 as the length the count includes the null, so 1 is an empty string and 0 a failed
    // conversion. Both give an empty result.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return std::string();
    std::string utf8(static_cast<std::size_t>(n - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

} // namespace WindowsPath

namespace SystemFiles {

// Two paths name the same file when device and index agree. The open follows links, so a link
// gives the identity of its target. On failure identity is left as it was.
bool IdentityOf(const std::string& path, SIdentity& identity)
{
    HANDLE h = OpenForStatus(WindowsPath::Wide(path));
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION fi{};
    const bool bKnown = ::GetFileInformationByHandle(h, &fi) != 0;
    ::CloseHandle(h);
    if (!bKnown)
        return false;
    identity.device = fi.dwVolumeSerialNumber;
    identity.index = (static_cast<uint64_t>(fi.nFileIndexHigh) << 32) | fi.nFileIndexLow;
    return true;
}

bool IsSymbolicLink(const std::string& path)
{
    // The attributes are those of the link itself, not of its target. The test is for any reparse
    // point, so a junction counts as well. A path that cannot be queried gives false.
    const DWORD attributes = ::GetFileAttributesW(WindowsPath::Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WindowsPath::Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool NameMatches(std::string_view pattern, std::string_view name)
{
    // A hidden file (by the POSIX habit of a leading dot) only for a
    // pattern that asks for the dot, as on POSIX.
    if (!name.empty() && name.front() == '.' && (pattern.empty() || pattern.front() != '.'))
        return false;
    return Match(FromUtf8(pattern), FromUtf8(name));
}

// For folder "C:\logs" and a target named "a.txt" the temporary file is "C:\logs\.a.txt." plus six
// random characters. Empty bytes produce an empty file.
int WriteReplacing(const std::string& path, const std::string& folder, std::string_view bytes)
{
    std::string strName = path;
    if (const std::size_t sep = strName.find_last_of(kSeparators); sep != std::string::npos)
        strName.erase(0, sep + 1);
    std::string strBase = folder;
    if (!strBase.empty() && kSeparators.find(strBase.back()) == std::string_view::npos)
        strBase += '\\';
    strBase += '.' + strName + '.';

    // A fresh name beside the target (one volume, so the move is a rename),
    // made with CREATE_NEW so that nothing already there is ever written.
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // sizeof counts the terminating null: 37 - 2 = 35 is the index of the last character, '9'.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        std::string strTemp = strBase;
        for (int i = 0; i < 6; ++i)
            strTemp += kAlphabet[pick(device)];
        temp = WindowsPath::Wide(strTemp);
        // The default security of the folder: the permissions any new file
        // of the user gets there.
        h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
        // Only a name collision is worth another try; another error, such as a missing folder,
        // would come back with each new name.
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return ErrnoOf(::GetLastError());
    }
    if (h == INVALID_HANDLE_VALUE)
        return EEXIST;

    DWORD nError = 0;
    std::size_t done = 0;
    while (done < bytes.size() && nError == 0) {
        const std::size_t left = bytes.size() - done;
        // WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB; 2.5
        // GiB takes three writes.
        const DWORD want = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!::WriteFile(h, bytes.data() + done, want, &n, nullptr))
            nError = ::GetLastError();
        done += n;
    }
    if (nError == 0 && !::FlushFileBuffers(h))
        nError = ::GetLastError();
    // The handle was opened without sharing and must be closed before the move, even after a
    // failed write. An earlier error is kept over one from closing.
    if (!::CloseHandle(h) && nError == 0)
        nError = ::GetLastError();
    if (nError == 0 && !::MoveFileExW(temp.c_str(), WindowsPath::Wide(path).c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        nError = ::GetLastError();
    // The error was saved before this point because DeleteFileW may overwrite the thread's last
    // error.
    if (nError != 0) {
        ::DeleteFileW(temp.c_str());
        return ErrnoOf(nError);
    }
    return 0;
}

} // namespace SystemFiles
