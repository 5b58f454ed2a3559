#pragma once

#include "CFaultyFileAccess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

// A file of the test's own, opened for the backwards reads as the view will
// open it.
class HistoryFixture : public testing::Test {
  protected:
    void Open(const std::string& content)
    {
        m_file.Close();
        TempDir::write(m_path, content);
        IFileAccess::SInfo info;
        ASSERT_TRUE(m_file.Open(m_path, info));
    }
    void TearDown() override { m_file.Close(); }

    TempDir m_dir;
    std::string m_path = m_dir.file("history.log");
    CFaultyFileAccess m_file;
};

// Where characters start in code page 949 bytes, read from the first byte: a
// lead byte takes the pair byte or letter after it.
inline std::vector<bool> Cp949Starts(const std::string& s)
{
    std::vector<bool> starts(s.size() + 1, false);
    for (size_t i = 0; i < s.size();) {
        starts[i] = true;
        const auto c = static_cast<unsigned char>(s[i]);
        const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        const bool pair =
            c >= 0x81 && c <= 0xFE &&
            ((next >= 0x81 && next <= 0xFE) || (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z'));
        i += pair ? 2 : 1;
    }
    starts[s.size()] = true;
    return starts;
}

inline std::vector<bool> Utf8Starts(const std::string& s)
{
    std::vector<bool> starts(s.size() + 1, true);
    for (size_t i = 0; i < s.size(); ++i)
        starts[i] = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return starts;
}
