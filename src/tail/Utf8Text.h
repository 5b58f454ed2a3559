#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Small helpers the decoders share on their way to and from UTF-8.
namespace Utf8Text {

// U+FFFD, what the display shows for bytes it cannot decode.
inline constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the ASCII run at the start of p, eight bytes at a time: log text
// is mostly ASCII and is copied through in bulk.
inline std::size_t AsciiRun(const unsigned char* p, std::size_t n)
{
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0)
            break;
        i += 8;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

// Copies the ASCII run at p[i] to out and moves i past it; false when that
// used up the input, true when a non-ASCII byte stands at p[i].
inline bool CopyAsciiRun(const unsigned char* p, std::size_t n, std::size_t& i, std::string& out)
{
    const std::size_t run = AsciiRun(p + i, n - i);
    out.append(reinterpret_cast<const char*>(p + i), run);
    i += run;
    return i < n;
}

} // namespace Utf8Text
