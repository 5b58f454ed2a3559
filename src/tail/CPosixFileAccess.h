#pragma once

#include "tail/IFileAccess.h"

#include <cstdint>

// File access through POSIX descriptors, read-only.
class CPosixFileAccess : public IFileAccess {
  public:
    // A change time at least this much older than the moment a status was
    // taken has settled: it cannot come round again (file times come from a
    // clock that steps in ticks of a few milliseconds, and may lag the wall
    // clock by one).
    static constexpr int64_t kSettledNs = 1000000000;

    explicit CPosixFileAccess(int64_t nSettledNs = kSettledNs) : m_nSettledNs(nSettledNs) {}
    ~CPosixFileAccess() override;
    CPosixFileAccess(const CPosixFileAccess&) = delete;
    CPosixFileAccess& operator=(const CPosixFileAccess&) = delete;

    bool Open(const std::string& path, SInfo& info) override;
    bool GetSize(int64_t& size) override;
    bool Seek(int64_t offset) override;
    bool Read(char* buffer, size_t count, size_t& got) override;
    void Close() override;
    bool IsUnchanged(const std::string& path, const SInfo& last) override;

    // Whether a file system (by its statfs type) answers a status query of a
    // path with what is on the disk now. A network file system may answer
    // from a cache for seconds; only opening the file makes it look again.
    static bool IsLocalFileSystem(long nType);
    bool ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    bool StatRegular(const std::string& path, SInfo& info) override;

  private:
    int m_fd = -1;
    int64_t m_nSettledNs;
    // The device of the last file opened, and whether its file system is a
    // local one.
    uint64_t m_nCheckedDevice = UINT64_MAX;
    bool m_bDeviceLocal = false;
};
