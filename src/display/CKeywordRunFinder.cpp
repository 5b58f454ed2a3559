/*
 * Splits a word list into a set and then looks up each identifier-styled stretch of text in it, so
 * Find answers for the words of the latest SetWords call and returns its runs in text order.
 */
#include "display/CKeywordRunFinder.h"

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void CKeywordRunFinder::SetWords(std::string_view words)
{
    m_setWords.clear();
    std::size_t i = 0;
    while (i < words.size()) {
        while (i < words.size() && IsSeparator(words[i]))
            ++i;
        const std::size_t start = i;
        while (i < words.size() && !IsSeparator(words[i]))
            ++i;
        // Trailing separators leave start at words.size(), so the length test must come before
        // words[start] is read. Where char is signed, the comparison could never hold without the
        // cast.
        if (i > start && static_cast<unsigned char>(words[start]) >= 0x80)
            m_setWords.emplace(words.substr(start, i - start));
    }
}

std::vector<CKeywordRunFinder::SRun> CKeywordRunFinder::Find(std::string_view text,
                                                             const unsigned char* styles,
                                                             unsigned char nIdentifierStyle,
                                                             unsigned char nFlagMask) const
{
    std::vector<SRun> runs;
    // With no words kept, styles is not read at all.
    if (m_setWords.empty())
        return runs;
    // With a mask of 0x40, a style of 0x4B becomes 0x0B and matches an nIdentifierStyle of 0x0B;
    // an nIdentifierStyle that itself holds a mask bit matches nothing.
    const auto isIdentifier = [&](std::size_t i) {
        return (styles[i] & static_cast<unsigned char>(~nFlagMask)) == nIdentifierStyle;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isIdentifier(i)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const unsigned char style = styles[i];
        while (i < text.size() && styles[i] == style)
            ++i;
        if (m_setWords.find(text.substr(start, i - start)) != m_setWords.end())
            runs.push_back({start, i - start, style});
    }
    return runs;
}
