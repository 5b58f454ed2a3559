#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The display component's C-family lexer compares the first byte of a
// keyword as a signed char, so a highlight word that starts with a byte of
// 0x80 or more (every Korean word in UTF-8) is never found in its list. This
// finds, in text the lexer has styled, the whole identifiers that equal such a
// word, so the display can give them the keyword style itself. Words are
// compared with case, as the lexer does.
class CKeywordRunFinder {
  public:
    struct SRun {
        std::size_t nStart;
        std::size_t nLength;
        unsigned char nStyle; // style the identifier had, flag bits included
    };

    // Space-separated words in UTF-8; keeps only those the lexer misses.
    void SetWords(std::string_view words);
    bool IsEmpty() const { return m_setWords.empty(); }

    // styles[i] is the style of text[i]. A run is a maximal stretch of bytes
    // whose style, without the bits of nFlagMask, is nIdentifierStyle. Runs
    // touching the ends of text are only judged whole if the caller cut text
    // at line boundaries, which is what it does.
    std::vector<SRun> Find(std::string_view text, const unsigned char* styles, unsigned char nIdentifierStyle,
                           unsigned char nFlagMask) const;

  private:
    std::set<std::string, std::less<>> m_setWords;
};
