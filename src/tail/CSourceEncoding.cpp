/*
 * Turns encoding choices into stored tokens and display names, reads tokens back, and picks an
 * encoding from a file's bytes. Stored text is trimmed and matched without regard to ASCII case,
 * with CP949 as the fallback. The automatic choice walks the bytes one character at a time through
 * CUtf8Decoder and stops at the first malformed one. No state is kept between calls.
 */
#include "tail/CSourceEncoding.h"

#include "tail/CUtf8Decoder.h"

#include <algorithm>
#include <cctype>

namespace {

std::string_view Trim(std::string_view s)
{
    // The cast is needed because isspace is undefined for a negative char, which a Korean byte can
    // be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first, since std::equal reads as many bytes of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

const char* CSourceEncoding::ToStored(ESourceEncoding eEncoding)
{
    switch (eEncoding) {
    case ESourceEncoding::Utf8:
        return "UTF-8";
    case ESourceEncoding::Auto:
        return "AUTO";
    case ESourceEncoding::Cp949:
        break;
    }
    return "CP949";
}

ESourceEncoding CSourceEncoding::FromStored(std::string_view strStored)
{
    const std::string_view s = Trim(strStored);
    if (EqualsNoCase(s, "UTF-8") || EqualsNoCase(s, "UTF8"))
        return ESourceEncoding::Utf8;
    if (EqualsNoCase(s, "AUTO") || s == "자동")
        return ESourceEncoding::Auto;
    return ESourceEncoding::Cp949;
}

const char* CSourceEncoding::DisplayName(ESourceEncoding eEncoding)
{
    switch (eEncoding) {
    case ESourceEncoding::Utf8:
        return "UTF-8";
    case ESourceEncoding::Auto:
        return "자동";
    case ESourceEncoding::Cp949:
        break;
    }
    return "CP949";
}

std::string CSourceEncoding::Describe(ESourceEncoding eChoice, ESourceEncoding eEffective)
{
    std::string text = DisplayName(eChoice);
    // With eEffective still Auto there is no resolved name to add.
    if (eChoice == ESourceEncoding::Auto && eEffective != ESourceEncoding::Auto)
        text += std::string(" (") + DisplayName(eEffective) + ")";
    return text;
}

bool CSourceEncoding::IsUtf8(std::string_view bytes, bool bCutAtStart, bool& bNonAscii)
{
    bNonAscii = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    if (bCutAtStart) {
        // A UTF-8 character has at most four bytes, so a cut one leaves at most three here.
        while (i < n && i < 3 && (p[i] & 0xC0) == 0x80)
            ++i;
    }
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        bNonAscii = true;
        const CUtf8Decoder::SPrefix prefix = CUtf8Decoder::ScanPrefix(p + i, n - i);
        if (prefix.nFull == 0)
            return false;
        // When the text ends after two bytes of a three-byte character, i + 2 == n accepts it; a
        // wrong third byte makes n larger and fails.
        if (prefix.nValid < prefix.nFull)
            return i + prefix.nValid == n; // only a character cut by the end may be short
        i += prefix.nFull;
    }
    return true;
}

ESourceEncoding CSourceEncoding::Detect(std::string_view tail, bool bCutAtStart)
{
    bool bNonAscii = false;
    return IsUtf8(tail, bCutAtStart, bNonAscii) && bNonAscii ? ESourceEncoding::Utf8 : ESourceEncoding::Cp949;
}
