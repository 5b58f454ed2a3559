#pragma once

#include "tail/IFileAccess.h"

// File access through POSIX descriptors, read-only.
class CPosixFileAccess : public IFileAccess {
  public:
    CPosixFileAccess() = default;
    ~CPosixFileAccess() override;
    CPosixFileAccess(const CPosixFileAccess&) = delete;
    CPosixFileAccess& operator=(const CPosixFileAccess&) = delete;

    bool Open(const std::string& path, SInfo& info) override;
    bool GetSize(int64_t& size) override;
    bool Seek(int64_t offset) override;
    bool Read(char* buffer, size_t count, size_t& got) override;
    void Close() override;
    bool ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    bool StatRegular(const std::string& path, SInfo& info) override;

  private:
    int m_fd = -1;
};
