#include "tail/CWindowsFileAccess.h"

#include "tail/WindowsPath.h"

#include <windows.h>

namespace {

// File times count 100 ns from 1601; the core counts nanoseconds from 1970.
constexpr int64_t kEpochDifference100Ns = 116444736000000000LL;

int64_t ToNs(int64_t n100Ns)
{
    return n100Ns == 0 ? 0 : (n100Ns - kEpochDifference100Ns) * 100;
}

int64_t ToNs(const FILETIME& t)
{
    return ToNs(static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime));
}

int64_t WallClockNs()
{
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return ToNs(now);
}

// The status of an open handle; false for anything but a regular file on a
// disk (a folder, a pipe, a console, a device).
bool FillInfo(HANDLE h, IFileAccess::SInfo& info)
{
    if (::GetFileType(h) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION fi{};
    if (!::GetFileInformationByHandle(h, &fi) || (fi.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    info.size = static_cast<int64_t>((static_cast<uint64_t>(fi.nFileSizeHigh) << 32) | fi.nFileSizeLow);
    info.device = fi.dwVolumeSerialNumber;
    info.inode = (static_cast<uint64_t>(fi.nFileIndexHigh) << 32) | fi.nFileIndexLow;
    info.generation = 0;
    info.mtimeNs = ToNs(fi.ftLastWriteTime);
    // The change time moves with every write, size change, rename or change
    // of attributes, as the inode's change time does on POSIX.
    FILE_BASIC_INFO basic{};
    info.ctimeNs = ::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)
                       ? ToNs(static_cast<int64_t>(basic.ChangeTime.QuadPart))
                       : 0;
    info.observedNs = WallClockNs();
    return true;
}

// A handle for the status of what path names, through links, opening none
// of its data.
HANDLE OpenForStatus(const std::string& path)
{
    return ::CreateFileW(WindowsPath::Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

CWindowsFileAccess::~CWindowsFileAccess()
{
    Close();
}

bool CWindowsFileAccess::Open(const std::string& path, SInfo& info)
{
    Close();
    // Without FILE_SHARE_DELETE a writer could neither rename the log away
    // (rotation) nor delete it while it is open here, and without
    // FILE_SHARE_WRITE it could not even append. A folder fails to open
    // without FILE_FLAG_BACKUP_SEMANTICS; a pipe or device is refused below.
    HANDLE h = ::CreateFileW(WindowsPath::Wide(path).c_str(), GENERIC_READ, m_nShare, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    if (!FillInfo(h, info)) {
        ::CloseHandle(h);
        return false;
    }
    m_hFile = h;
    if (info.device != m_nCheckedVolume) {
        m_bVolumeLocal = !IsNetworkPath(path);
        m_nCheckedVolume = info.device;
    }
    return true;
}

bool CWindowsFileAccess::IsNetworkPath(const std::string& path)
{
    const std::wstring wide = WindowsPath::Wide(path);
    wchar_t full[MAX_PATH * 4];
    const DWORD n = ::GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr);
    if (n == 0 || n >= MAX_PATH * 4)
        return true; // not known to be local
    const std::wstring_view name(full, n);
    // "\\server\share\..." and "\\?\UNC\server\share\...".
    if (name.starts_with(L"\\\\?\\UNC\\") ||
        (name.starts_with(L"\\\\") && !name.starts_with(L"\\\\?\\") && !name.starts_with(L"\\\\.\\")))
        return true;
    wchar_t root[MAX_PATH * 4];
    if (!::GetVolumePathNameW(full, root, MAX_PATH * 4))
        return true;
    const UINT type = ::GetDriveTypeW(root);
    return type == DRIVE_REMOTE || type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR;
}

bool CWindowsFileAccess::IsUnchanged(const std::string& path, const SInfo& last)
{
    // As on POSIX: a change time that had settled before the last status was
    // taken, on a local volume, lets one status query stand in for opening
    // the file. The query opens a handle for attributes only.
    if (last.ctimeNs == 0 || last.observedNs - last.ctimeNs < m_nSettledNs)
        return false;
    if (last.device != m_nCheckedVolume || !m_bVolumeLocal)
        return false;
    SInfo now;
    return StatRegular(path, now) && now.device == last.device && now.inode == last.inode &&
           now.size == last.size && now.mtimeNs == last.mtimeNs && now.ctimeNs == last.ctimeNs;
}

bool CWindowsFileAccess::GetSize(int64_t& size)
{
    LARGE_INTEGER n{};
    if (m_hFile == nullptr || !::GetFileSizeEx(static_cast<HANDLE>(m_hFile), &n))
        return false;
    size = static_cast<int64_t>(n.QuadPart);
    return true;
}

bool CWindowsFileAccess::Seek(int64_t offset)
{
    if (m_hFile == nullptr || offset < 0)
        return false;
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    return ::SetFilePointerEx(static_cast<HANDLE>(m_hFile), to, nullptr, FILE_BEGIN) != 0;
}

bool CWindowsFileAccess::Read(char* buffer, size_t count, size_t& got)
{
    got = 0;
    if (m_hFile == nullptr)
        return false;
    while (got < count) {
        const size_t left = count - got;
        const DWORD want = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!::ReadFile(static_cast<HANDLE>(m_hFile), buffer + got, want, &n, nullptr))
            return false;
        if (n == 0)
            break;
        got += n;
    }
    return true;
}

void CWindowsFileAccess::Close()
{
    if (m_hFile != nullptr) {
        ::CloseHandle(static_cast<HANDLE>(m_hFile));
        m_hFile = nullptr;
    }
}

bool CWindowsFileAccess::ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    std::string pattern = folder;
    if (pattern.empty() || (pattern.back() != '/' && pattern.back() != '\\'))
        pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    HANDLE h = ::FindFirstFileExW(WindowsPath::Wide(pattern).c_str(), FindExInfoBasic, &found,
                                  FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE)
        // An empty folder still lists "." and ".."; only a folder that
        // cannot be read fails here.
        return false;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(WindowsPath::Utf8(found.cFileName));
    } while (::FindNextFileW(h, &found));
    const bool bComplete = ::GetLastError() == ERROR_NO_MORE_FILES;
    ::FindClose(h);
    return bComplete;
}

bool CWindowsFileAccess::StatRegular(const std::string& path, SInfo& info)
{
    // Through links, as CreateFileW follows them: a link to a log counts as
    // that log, by its time.
    HANDLE h = OpenForStatus(path);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool bRegular = FillInfo(h, info);
    ::CloseHandle(h);
    return bRegular;
}
