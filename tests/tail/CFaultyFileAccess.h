#pragma once

#include "tail/CSystemFileAccess.h"

// Real file access that fails one chosen operation after a successful open,
// as a disk or network file system can. It counts the opens and the looks at
// folders.
class CFaultyFileAccess : public IFileAccess {
  public:
    enum class EFault { None, Size, Seek, Read };
    EFault m_fault = EFault::None;
    int m_nOpens = 0;
    int m_nListings = 0;

    explicit CFaultyFileAccess(int64_t nSettledNs = CSystemFileAccess::kSettledNs) : m_real(nSettledNs) {}

    bool Open(const std::string& path, SInfo& info) override
    {
        ++m_nOpens;
        return m_real.Open(path, info);
    }
    bool IsUnchanged(const std::string& path, const SInfo& last) override
    {
        return m_real.IsUnchanged(path, last);
    }
    bool GetSize(int64_t& size) override { return m_fault != EFault::Size && m_real.GetSize(size); }
    bool Seek(int64_t offset) override { return m_fault != EFault::Seek && m_real.Seek(offset); }
    bool Read(char* buffer, size_t count, size_t& got) override
    {
        got = 0;
        return m_fault != EFault::Read && m_real.Read(buffer, count, got);
    }
    void Close() override { m_real.Close(); }
    bool ListFolder(const std::string& folder, std::vector<std::string>& names) override
    {
        ++m_nListings;
        return m_real.ListFolder(folder, names);
    }
    bool StatRegular(const std::string& path, SInfo& info) override { return m_real.StatRegular(path, info); }

  private:
    CSystemFileAccess m_real;
};
