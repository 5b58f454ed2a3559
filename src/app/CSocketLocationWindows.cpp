#include "app/CSocketLocation.h"
#include "tail/WindowsPath.h"

#include <memory>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace {

// The security identifier of the user a process runs as; empty when it
// cannot be had.
std::vector<BYTE> UserOfProcess(HANDLE process)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::vector<BYTE> sid;
    if (size != 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        sid.resize(::GetLengthSid(user));
        ::CopySid(static_cast<DWORD>(sid.size()), sid.data(), user);
    }
    ::CloseHandle(token);
    return sid;
}

std::vector<BYTE> CurrentUser()
{
    return UserOfProcess(::GetCurrentProcess());
}

} // namespace

bool CSocketLocation::IsPrivateDirectory(const std::string& dir, unsigned uid)
{
    // Windows has no user numbers: the user is the one this process runs
    // as, and the folder must be owned by that user (a folder of one's own
    // profile is; others' folders and the shared ones are not).
    (void)uid;
    if (dir.empty())
        return false;
    const std::wstring wide = WindowsPath::Wide(dir);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    std::vector<BYTE> self = CurrentUser();
    const bool bOwn = owner != nullptr && !self.empty() && ::EqualSid(owner, self.data());
    ::LocalFree(descriptor);
    return bOwn;
}

std::string CSocketLocation::SocketPath()
{
    // A named pipe, \\.\pipe\skarvo-open-<the user's SID>: one per user,
    // and QLocalServer puts the prefix in front of the name.
    std::vector<BYTE> self = CurrentUser();
    LPWSTR text = nullptr;
    if (self.empty() || !::ConvertSidToStringSidW(self.data(), &text))
        return std::string();
    std::string name = "skarvo-open-";
    for (const wchar_t* p = text; *p != L'\0'; ++p)
        name += static_cast<char>(*p); // "S-1-5-21-...": ASCII only
    ::LocalFree(text);
    return name;
}

bool CSocketLocation::IsSameUserPeer(int fd)
{
    // fd is the pipe's handle, as QLocalSocket gives it on Windows.
    const HANDLE pipe = reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
    ULONG pid = 0;
    if (!::GetNamedPipeClientProcessId(pipe, &pid))
        return false;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr)
        return false;
    std::vector<BYTE> peer = UserOfProcess(process);
    ::CloseHandle(process);
    std::vector<BYTE> self = CurrentUser();
    return !peer.empty() && !self.empty() && ::EqualSid(peer.data(), self.data());
}
