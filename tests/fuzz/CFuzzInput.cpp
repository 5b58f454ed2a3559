/*
 * Reads fields from the fuzzer's bytes by moving one position forward, which never passes the end.
 */
#include "CFuzzInput.h"

#include <algorithm>

CFuzzInput::CFuzzInput(const std::uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize) {}

std::uint8_t CFuzzInput::Byte()
{
    return Empty() ? 0 : m_pData[m_nPos++];
}

std::uint16_t CFuzzInput::U16()
{
    // Read in its own statement so that the first byte is surely the high one.
    const std::uint16_t hi = Byte();
    return static_cast<std::uint16_t>((hi << 8) | Byte());
}

std::uint32_t CFuzzInput::U32()
{
    const std::uint32_t hi = U16();
    return (hi << 16) | U16();
}

int CFuzzInput::IntInRange(int lo, int hi)
{
    // Widened to 64 bits because the full int range has 2^32 values. Needs lo <= hi.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    std::uint64_t raw = 0;
    // Only as many bytes as the span needs, so small ranges cost one byte.
    for (std::uint64_t covered = 1; covered < span; covered <<= 8)
        raw = (raw << 8) | Byte();
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(raw % span));
}

std::string CFuzzInput::String(std::size_t nMaxLength)
{
    // Braces evaluate left to right, so Remaining() no longer counts the length byte.
    const std::size_t n = std::min({static_cast<std::size_t>(Byte()), nMaxLength, Remaining()});
    std::string s(reinterpret_cast<const char*>(m_pData + m_nPos), n);
    m_nPos += n;
    return s;
}

std::string_view CFuzzInput::Rest()
{
    // Points into the input without copying, so it is valid only as long as that buffer.
    std::string_view rest(reinterpret_cast<const char*>(m_pData + m_nPos), Remaining());
    m_nPos = m_nSize;
    return rest;
}
