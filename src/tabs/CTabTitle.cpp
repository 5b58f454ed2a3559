#include "tabs/CTabTitle.h"

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

std::string CTabTitle::FileTitle(std::string_view strText)
{
    std::string_view name = strText;
    std::size_t nEnd = name.size();
    while (nEnd > 0 && IsSeparator(name[nEnd - 1]))
        --nEnd;
    if (nEnd > 0) {
        name = name.substr(0, nEnd);
        // Neither separator byte occurs inside a UTF-8 sequence, so a plain
        // byte search is safe.
        const std::size_t nSep = name.find_last_of("/\\");
        if (nSep != std::string_view::npos)
            name = name.substr(nSep + 1);
    }
    if (name.size() > kMaxBytes) {
        std::size_t n = kMaxBytes;
        // Step back over continuation bytes to the start of the character
        // that would be cut.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
            --n;
        name = name.substr(0, n);
    }
    return std::string(name);
}
