/*
 * Ends the process with a message on stderr when a fuzz check fails, and validates UTF-8 for those
 * checks. Both Require functions return silently on success and abort otherwise, so code after a
 * call may rely on the condition.
 */
#include "CFuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Quotes, backslashes and bytes outside printable ASCII become \xNN, so the output stays on one
// line and differing bytes remain visible.
void PrintEscaped(const char* pLabel, std::string_view s)
{
    std::fprintf(stderr, "%s (%zu bytes): \"", pLabel, s.size());
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\')
            std::fputc(b, stderr);
        else
            std::fprintf(stderr, "\\x%02X", b);
    }
    std::fprintf(stderr, "\"\n");
}

} // namespace

void CFuzzCheck::Require(bool bCondition, const char* pWhat)
{
    if (bCondition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", pWhat);
    std::abort();
}

void CFuzzCheck::RequireEqual(std::string_view actual, std::string_view expected, const char* pWhat)
{
    if (actual == expected)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", pWhat);
    PrintEscaped("actual", actual);
    PrintEscaped("expected", expected);
    std::abort();
}

bool CFuzzCheck::IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        // The smallest code point that needs this length. C0 80 decodes to 0, which is below 0x80,
        // and is refused as overlong.
        std::uint32_t min = 0;
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1Fu;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0Fu;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07u;
            min = 0x10000;
        } else {
            // A continuation byte without a lead, or F8 and above.
            return false;
        }
        // Checked before the loop below reads ahead, so a sequence cut off at the end is invalid.
        if (text.size() - i < len)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (b & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}
