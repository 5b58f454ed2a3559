#pragma once

#include "tail/CSourceEncoding.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A find text as it stands in a file's bytes: the text the user typed
// (UTF-8), encoded into the file's encoding, with the find's case rule. The
// display's component finds without regard to case for the ASCII letters
// alone (Greek, Cyrillic, full-width letters keep their case), and so does
// this: each character of the text becomes its byte strings in either case,
// and a match is one of them for each character in turn.
class CFindPattern {
  public:
    CFindPattern(std::string_view utf8, bool bMatchCase, ESourceEncoding eEncoding);

    // An empty text, or one with a character the file's encoding cannot
    // hold, finds nothing.
    bool IsEmpty() const { return m_vecUnits.empty(); }
    // The bytes one match takes.
    size_t GetLength() const { return m_strPlain.size(); }

    // The first match that starts in [begin, limit) and ends by end, with
    // its length in nLength; nullptr when there is none. Matches are found
    // at every byte: whether one starts on a character is the caller's to
    // tell.
    const char* Find(const char* begin, const char* limit, const char* end, size_t& nLength) const;
    // The length of the match that starts at p and ends by end, 0 if none.
    size_t MatchAt(const char* p, const char* end) const;

    // The character and, for an ASCII letter, the same letter in the other
    // case.
    static std::vector<char32_t> CaseForms(char32_t c);

  private:
    const char* FindPlain(const char* begin, const char* limit, const char* end, size_t& nLength) const;

    // Per character of the text, the byte strings of its case forms.
    std::vector<std::vector<std::string>> m_vecUnits;
    // Every character has one form: a plain byte search.
    bool m_bPlain = true;
    std::string m_strPlain;
    // The bytes a match can start with, and the first bytes of the last
    // character, which stands m_nLastAt bytes after the start (the forms of
    // a character differ in case only, so in nothing else: not in length).
    std::array<bool, 256> m_bStartsWith{};
    std::vector<unsigned char> m_vecFirst;
    std::vector<unsigned char> m_vecLast;
    size_t m_nLastAt = 0;
};
