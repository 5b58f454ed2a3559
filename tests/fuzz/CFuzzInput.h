#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Splits a fuzzer's input into fields. Every read succeeds: an exhausted
// input yields zeros and empty strings, so each byte string the fuzzer makes
// is a meaningful case and small mutations move single fields.
class CFuzzInput {
  public:
    CFuzzInput(const std::uint8_t* pData, std::size_t nSize);

    bool Empty() const { return m_nPos >= m_nSize; }
    std::size_t Remaining() const { return m_nSize - m_nPos; }

    std::uint8_t Byte();
    std::uint16_t U16();
    std::uint32_t U32();
    // A value in [lo, hi], from as many bytes as the span needs.
    int IntInRange(int lo, int hi);
    bool Bool() { return (Byte() & 1) != 0; }

    // A string of up to nMaxLength bytes, its length in one leading byte.
    std::string String(std::size_t nMaxLength);
    // Everything not yet read.
    std::string_view Rest();

  private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
};
