#pragma once

#include "tail/CSourceEncoding.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A find text as it stands in a file's bytes: the text the user typed
// (UTF-8), encoded into the file's encoding, with the find's case rule. The
// display finds without regard to case the way its component does, by each
// character's simple case folding; so does this, for the letters that have
// case in code page 949 and the scripts near them (Latin, Greek, Cyrillic,
// the full-width letters, Roman numerals and circled letters). Each
// character of the text becomes the set of byte strings of its case forms,
// and a match is one of them for each character in turn.
class CFindPattern {
  public:
    CFindPattern(std::string_view utf8, bool bMatchCase, ESourceEncoding eEncoding);

    // An empty text, or one with a character the file's encoding cannot
    // hold, finds nothing.
    bool IsEmpty() const { return m_vecUnits.empty(); }
    // The most bytes one match can take.
    size_t GetLongest() const { return m_nLongest; }

    // The first match that starts in [begin, limit) and ends by end, with
    // its length in nLength; nullptr when there is none. Matches are found
    // at every byte: whether one starts on a character is the caller's to
    // tell.
    const char* Find(const char* begin, const char* limit, const char* end, size_t& nLength) const;
    // The length of the match that starts at p and ends by end, 0 if none.
    size_t MatchAt(const char* p, const char* end) const;

    // The character and the others its simple case folding makes equal to
    // it, the character itself first.
    static std::vector<char32_t> CaseForms(char32_t c);
    // The simple case folding of a character, for the letters named above.
    static char32_t Fold(char32_t c);

  private:
    const char* FindPlain(const char* begin, const char* limit, const char* end, size_t& nLength) const;

    // Per character of the text, the byte strings of its case forms.
    std::vector<std::vector<std::string>> m_vecUnits;
    size_t m_nLongest = 0;
    // Every character has one form: a plain byte search.
    bool m_bPlain = true;
    std::string m_strPlain;
    // The bytes a match can start with; and, when every form of each
    // character but the last has the same length, the first bytes of the
    // last character, which stands m_nLastAt bytes after the start.
    std::array<bool, 256> m_bStartsWith{};
    std::vector<unsigned char> m_vecFirst;
    std::vector<unsigned char> m_vecLast;
    size_t m_nLastAt = 0;
    bool m_bLastFixed = false;
};
