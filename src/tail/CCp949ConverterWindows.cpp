#include "tail/CCp949Converter.h"

#include <windows.h>

namespace {

constexpr UINT kCodePage = 949;

// The private use area. Windows gives the code page's user-defined rows
// (lead bytes 0xC9 and 0xFE) characters there; glibc gives them none, and a
// private character shows as nothing a reader could recognise. They are left
// out, so that a log shows the same text on both.
bool IsPrivateUse(wchar_t unit)
{
    return unit >= 0xE000 && unit <= 0xF8FF;
}

// One UTF-16 unit from a UTF-8 character of the BMP; false for others
// (code page 949 has no character outside the BMP).
bool Utf8ToUnit(const char* utf8, std::size_t len, wchar_t& unit)
{
    wchar_t units[2];
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, static_cast<int>(len), units, 2);
    if (n != 1)
        return false;
    unit = units[0];
    return true;
}

} // namespace

CCp949Converter::CCp949Converter() = default;

CCp949Converter::~CCp949Converter() = default;

std::size_t CCp949Converter::DecodePair(unsigned char lead, unsigned char trail, char out[3])
{
    const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t units[2];
    // MB_ERR_INVALID_CHARS: a pair with no character fails instead of
    // turning into the code page's default character.
    if (::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, in, 2, units, 2) != 1)
        return 0;
    // Some systems map an unassigned pair to a private-use or default
    // character without failing; only real characters make the table.
    const wchar_t unit = units[0];
    if (unit == 0xFFFD || (unit >= 0xD800 && unit <= 0xDFFF) || IsPrivateUse(unit))
        return 0;
    char utf8[4];
    const int len = ::WideCharToMultiByte(CP_UTF8, 0, &unit, 1, utf8, sizeof utf8, nullptr, nullptr);
    if (len < 2 || len > 3)
        return 0;
    for (int i = 0; i < len; ++i)
        out[i] = utf8[i];
    return static_cast<std::size_t>(len);
}

bool CCp949Converter::EncodeChar(const char* utf8, std::size_t len, std::string& out)
{
    wchar_t unit = 0;
    if (!Utf8ToUnit(utf8, len, unit) || IsPrivateUse(unit))
        return false;
    char bytes[4];
    BOOL bDefaulted = FALSE;
    // WC_NO_BEST_FIT_CHARS: a character the code page lacks is unmappable,
    // not replaced by a look-alike.
    const int n = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, sizeof bytes,
                                        nullptr, &bDefaulted);
    if (n <= 0 || bDefaulted)
        return false;
    out.append(bytes, static_cast<std::size_t>(n));
    return true;
}
