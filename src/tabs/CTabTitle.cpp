#include "tabs/CTabTitle.h"

#include <algorithm>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The text without separators at its end, and where each of its
// components starts, last one first.
struct SComponents {
    std::string_view text;
    std::vector<std::size_t> starts;
};

SComponents Split(std::string_view strText)
{
    std::size_t nEnd = strText.size();
    while (nEnd > 0 && IsSeparator(strText[nEnd - 1]))
        --nEnd;
    SComponents parts{strText.substr(0, nEnd), {}};
    std::size_t i = nEnd;
    while (i > 0) {
        std::size_t nStart = i;
        while (nStart > 0 && !IsSeparator(parts.text[nStart - 1]))
            --nStart;
        parts.starts.push_back(nStart);
        i = nStart;
        while (i > 0 && IsSeparator(parts.text[i - 1]))
            --i;
    }
    return parts;
}

// The last n components of a text, separators between them as they stand.
std::string_view Tail(const SComponents& parts, std::size_t n)
{
    if (parts.starts.empty())
        return parts.text;
    return parts.text.substr(parts.starts[std::min(n, parts.starts.size()) - 1]);
}

// Cuts a title to kMaxBytes from the front, at a character's start.
std::string CutFront(std::string_view title, std::size_t nMax)
{
    if (title.size() <= nMax)
        return std::string(title);
    std::size_t n = title.size() - nMax;
    while (n < title.size() && (static_cast<unsigned char>(title[n]) & 0xC0) == 0x80)
        ++n;
    return std::string(title.substr(n));
}

} // namespace

std::vector<std::string> CTabTitle::DistinctTitles(const std::vector<std::string>& texts)
{
    std::vector<SComponents> parts;
    parts.reserve(texts.size());
    for (const std::string& text : texts)
        parts.push_back(Split(text));
    std::vector<std::string> titles;
    titles.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name = FileTitle(texts[i]);
        std::size_t n = 1;
        // One more folder while another text ends the same way.
        for (;;) {
            bool bClash = false;
            for (std::size_t j = 0; j < texts.size() && !bClash; ++j)
                bClash = parts[j].text != parts[i].text && Tail(parts[j], n) == Tail(parts[i], n);
            if (!bClash || n >= parts[i].starts.size())
                break;
            ++n;
        }
        titles.push_back(n == 1 ? name : CutFront(Tail(parts[i], n), kMaxBytes));
    }
    return titles;
}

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
