#include "app/CStdinSpool.h"

#include "app/CSocketLocation.h"
#include "tail/WindowsPath.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace {

using WindowsPath::Utf8;
using WindowsPath::Wide;

// The system's own words for an error, in the user's language.
std::string SystemMessage(DWORD nError)
{
    wchar_t text[512];
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     nError, 0, text, 512, nullptr);
    if (n == 0)
        return "오류 " + std::to_string(nError);
    std::wstring message(text, n);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return Utf8(message.c_str());
}

// Locks on Windows are mandatory: a lock on the bytes of the text would
// stop the window from reading them. The writer's and the windows' locks
// are taken on one byte far past any text a spool will hold, which no read
// touches.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kLockOffsetLow = 0xFFFFFFF0;

bool Lock(HANDLE h, bool bExclusive)
{
    OVERLAPPED at{};
    at.Offset = kLockOffsetLow;
    at.OffsetHigh = kLockOffsetHigh;
    return ::LockFileEx(h, (bExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &at) != 0;
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

bool IsRegularFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

} // namespace

std::string CStdinSpool::FolderPath()
{
    // The user's local application data (not the roaming part): a spool is
    // of this machine alone.
    const char* local = std::getenv("LOCALAPPDATA");
    if (local == nullptr || local[0] == '\0' || !(local[1] == ':' || (local[0] == '\\' && local[1] == '\\')))
        return std::string();
    return std::string(local) + "/skarvo/spool";
}

bool CStdinSpool::EnsureFolder(const std::string& dir)
{
    if (dir.empty())
        return false;
    // Every missing folder on the way, from the first one below the root.
    for (std::size_t pos = dir.find_first_of("/\\", 3); pos != std::string::npos;
         pos = dir.find_first_of("/\\", pos + 1))
        ::CreateDirectoryW(Wide(dir.substr(0, pos)).c_str(), nullptr);
    ::CreateDirectoryW(Wide(dir).c_str(), nullptr);
    return CSocketLocation::IsPrivateDirectory(dir, 0);
}

CStdinSpool::SCreated CStdinSpool::Create(const std::string& dir, std::time_t now)
{
    SCreated created;
    if (dir.empty()) {
        created.error = "캐시 폴더를 알 수 없습니다 (%LOCALAPPDATA%가 절대 경로가 아닙니다)";
        return created;
    }
    if (!EnsureFolder(dir)) {
        created.error = dir + ": 이 사용자만 쓸 수 있는 폴더를 만들 수 없습니다";
        return created;
    }
    std::tm tm{};
    ::localtime_s(&tm, &now);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path =
            dir + "/" + MakeName(tm, static_cast<long>(::GetCurrentProcessId()), RandomTag());
        // CREATE_NEW: never a file that is there already. Windows that show
        // the spool read it and may hold it while it is removed.
        const HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS)
                continue;
            created.error = path + ": " + SystemMessage(::GetLastError());
            return created;
        }
        // A start that cleans up leftovers may have taken it for one before
        // the lock was ours: then another is made.
        if (!Lock(h, true)) {
            ::CloseHandle(h);
            continue;
        }
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            ::CloseHandle(h);
            continue;
        }
        created.fd = fd;
        created.path = path;
        return created;
    }
    created.error = dir + ": 새 파일을 만들 수 없습니다";
    return created;
}

bool CStdinSpool::TakeIfWriterGone(int fd)
{
    return fd >= 0 && HandleOf(fd) != INVALID_HANDLE_VALUE && Lock(HandleOf(fd), false);
}

bool CStdinSpool::RemoveIfDone(const std::string& path, const std::string& dir)
{
    // Whatever asked for it, only a spool in our own folder goes; the
    // folder is this user's, so what is in it is too.
    if (!IsSpoolPath(path, dir) || !CSocketLocation::IsPrivateDirectory(dir, 0))
        return false;
    const std::wstring wide = Wide(path);
    if (!IsRegularFile(wide))
        return false;
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool bRemoved = false;
    // Nobody writes it and no window shows it: the exclusive lock is ours.
    // The file is removed through this very handle, so no other file that
    // took its name meanwhile could go instead.
    if (Lock(h, true)) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        bRemoved =
            ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
    }
    ::CloseHandle(h);
    return bRemoved;
}

int CStdinSpool::RemoveLeftovers(const std::string& dir)
{
    if (dir.empty() || !CSocketLocation::IsPrivateDirectory(dir, 0))
        return 0;
    WIN32_FIND_DATAW found{};
    const HANDLE h = ::FindFirstFileW(Wide(dir + "/*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    std::vector<std::string> names;
    do {
        names.push_back(Utf8(found.cFileName));
    } while (::FindNextFileW(h, &found));
    ::FindClose(h);
    int nRemoved = 0;
    for (const std::string& name : names) {
        if (IsSpoolName(name) && RemoveIfDone(dir + "/" + name, dir))
            ++nRemoved;
    }
    return nRemoved;
}

CStdinSpool::ECopyEnd CStdinSpool::Copy(int inFd, int outFd, int stopFd, std::size_t nChunk)
{
    const std::unique_ptr<char[]> buffer(new char[nChunk]);
    const unsigned nAsk = nChunk > 0x40000000 ? 0x40000000U : static_cast<unsigned>(nChunk);
    for (;;) {
        // A read of a console or pipe cannot be woken by another handle
        // here: the stop is looked at before each chunk.
        if (stopFd >= 0) {
            DWORD nAvailable = 0;
            if (!::PeekNamedPipe(HandleOf(stopFd), nullptr, 0, nullptr, &nAvailable, nullptr) ||
                nAvailable > 0)
                return ECopyEnd::Stopped;
        }
        const int n = ::_read(inFd, buffer.get(), nAsk);
        if (n == 0)
            return ECopyEnd::InputEnded;
        if (n < 0)
            return ECopyEnd::ReadFailed;
        for (int done = 0; done < n;) {
            const int w = ::_write(outFd, buffer.get() + done, static_cast<unsigned>(n - done));
            if (w <= 0)
                return ECopyEnd::WriteFailed;
            done += w;
        }
    }
}
