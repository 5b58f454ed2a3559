#pragma once

#include "tail/IFileAccess.h"

#include <cstdint>

// File access through Windows file handles, read-only. The file is opened
// sharing read, write and delete access, so that the program writing it can
// go on appending, truncate it, rename it away or delete it while it is
// open here; the reader holds it only for the length of one tick anyway.
class CWindowsFileAccess : public IFileAccess {
  public:
    // A change time at least this much older than the moment a status was
    // taken has settled (see CPosixFileAccess).
    static constexpr int64_t kSettledNs = 1000000000;

    explicit CWindowsFileAccess(int64_t nSettledNs = kSettledNs) : m_nSettledNs(nSettledNs) {}
    ~CWindowsFileAccess() override;
    CWindowsFileAccess(const CWindowsFileAccess&) = delete;
    CWindowsFileAccess& operator=(const CWindowsFileAccess&) = delete;

    bool Open(const std::string& path, SInfo& info) override;
    bool GetSize(int64_t& size) override;
    bool Seek(int64_t offset) override;
    bool Read(char* buffer, size_t count, size_t& got) override;
    void Close() override;
    bool IsUnchanged(const std::string& path, const SInfo& last) override;
    bool ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    bool StatRegular(const std::string& path, SInfo& info) override;

    // Whether a path lies on a network drive or share, where a status query
    // may be answered from the redirector's cache: such a file is always
    // opened to look at it.
    static bool IsNetworkPath(const std::string& path);

    // The sharing the file is opened with (FILE_SHARE_* bits). Only the
    // tests change it, to show what a reader that shares less does to a
    // writer.
    void SetShareModeForTest(unsigned long nShare) { m_nShare = nShare; }

  private:
    void* m_hFile = nullptr; // a HANDLE; null when none is open
    int64_t m_nSettledNs;
    // FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
    unsigned long m_nShare = 0x1 | 0x2 | 0x4;
    // The volume of the last file opened, and whether it is a local one.
    uint64_t m_nCheckedVolume = UINT64_MAX;
    bool m_bVolumeLocal = false;
};
