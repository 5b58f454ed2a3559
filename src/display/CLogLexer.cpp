/*
 * Turns one log line into one style byte per text byte, painting in layers so that whatever is
 * written later wins. StyleLine lays the base first, either a whole-line rule's style or plain
 * text with its numbers, then the match-only rules, then the filter text. CTextMatcher supplies
 * the ranges for plain text rules. Nothing is kept between calls, so lines can be styled in any
 * order.
 */
#include "display/CLogLexer.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsWordByte(unsigned char c)
{
    // Bytes of 0x80 and up are parts of non-ASCII letters (Hangul among
    // them): "값3" is a word, not a number.
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

void StyleNumbers(std::string_view line, unsigned char* styles)
{
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n) {
        // A digit starts a number only where no word byte stands before it: in "ab12 34" just "34"
        // is coloured.
        if (IsDigit(p[i]) && (i == 0 || !IsWordByte(p[i - 1]))) {
            std::size_t j = i + 1;
            // Letters and points join the run, so "10.5ms" is one number, but a byte of 0x80 or
            // more ends it: in "3값" only the "3" is styled.
            while (j < n && p[j] < 0x80 && (IsWordByte(p[j]) || p[j] == '.'))
                ++j;
            // "v1.2." ends at its last digit or letter, not at a full stop.
            while (j > i + 1 && p[j - 1] == '.')
                --j;
            std::fill(styles + i, styles + j, CLogLexer::kNumber);
            i = j;
        } else {
            ++i;
        }
    }
}

} // namespace

void CTextMatcher::FindAll(std::string_view line, std::vector<SMatchSpan>& spans) const
{
    // Old contents go first, so empty spans afterwards mean no match, also for an empty text or
    // one longer than the line.
    spans.clear();
    const std::size_t m = m_strText.size();
    if (m == 0 || m > line.size())
        return;
    if (m_bMatchCase) {
        // The search resumes behind each match, which keeps the spans apart: "aa" in "aaa" gives 0
        // to 2 only.
        for (std::size_t at = line.find(m_strText); at != std::string_view::npos;
             at = line.find(m_strText, at + m))
            spans.push_back({at, at + m});
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const auto* q = reinterpret_cast<const unsigned char*>(m_strText.data());
    const unsigned char first = FoldAscii(q[0]);
    // The bound at + m keeps every p[at + k] below inside the line.
    for (std::size_t at = 0; at + m <= line.size();) {
        if (FoldAscii(p[at]) == first) {
            std::size_t k = 1;
            while (k < m && FoldAscii(p[at + k]) == FoldAscii(q[k]))
                ++k;
            if (k == m) {
                spans.push_back({at, at + m});
                at += m;
                continue;
            }
        }
        ++at;
    }
}

unsigned char CLogLexer::StyleLine(std::string_view line, std::string_view filter,
                                   std::span<const SRule> rules, unsigned char* styles)
{
    // An empty line ends plain and styles is not touched, even if a rule could match empty text.
    const std::size_t n = line.size();
    if (n == 0)
        return kPlain;
    if (rules.size() > static_cast<std::size_t>(kMaxRules))
        rules = rules.first(kMaxRules);

    std::vector<SMatchSpan> spans;
    int nLineRule = -1;
    // The first match ends the search; its index in rules also gives the style number, so skipped
    // rules still count.
    for (std::size_t r = 0; r < rules.size() && nLineRule < 0; ++r) {
        if (!rules[r].bWholeLine || rules[r].pMatcher == nullptr)
            continue;
        rules[r].pMatcher->FindAll(line, spans);
        if (!spans.empty())
            nLineRule = static_cast<int>(r);
    }
    if (nLineRule >= 0) {
        std::fill(styles, styles + n, LineStyle(nLineRule));
    } else {
        std::fill(styles, styles + n, kPlain);
        StyleNumbers(line, styles);
    }

    // The last rule first, so an earlier rule's colour ends on top.
    for (std::size_t r = rules.size(); r-- > 0;) {
        if (rules[r].bWholeLine || rules[r].pMatcher == nullptr)
            continue;
        rules[r].pMatcher->FindAll(line, spans);
        const unsigned char style = MatchStyle(static_cast<int>(r));
        for (const SMatchSpan& span : spans) {
            // Keeps an empty or overlong span from a matcher from writing outside the line.
            const std::size_t to = std::min(span.nEnd, n);
            if (span.nStart < to)
                std::fill(styles + span.nStart, styles + to, style);
        }
    }

    // Every occurrence, overlapping ones too: "aa" in "aaa" covers all three
    // bytes, as each of them is part of a match.
    if (!filter.empty()) {
        for (std::size_t at = line.find(filter); at != std::string_view::npos; at = line.find(filter, at + 1))
            std::fill(styles + at, styles + at + filter.size(), kFilter);
    }
    return nLineRule >= 0 ? LineStyle(nLineRule) : kPlain;
}

std::vector<unsigned char> CLogLexer::StyleLine(std::string_view line, std::string_view filter,
                                                std::span<const SRule> rules)
{
    std::vector<unsigned char> styles(line.size(), kPlain);
    StyleLine(line, filter, rules, styles.data());
    return styles;
}
