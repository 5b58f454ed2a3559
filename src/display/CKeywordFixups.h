#pragma once

#include "display/CKeywordRunFinder.h"

#include <string_view>

class QsciScintillaBase;

// The C lexer's keyword list never matches a word that starts with a byte of
// 0x80 or more, so Korean highlight words would never turn red. This part
// watches what the lexer styles and gives the keyword style to the highlight
// words it missed, in whole identifiers only.
class CKeywordFixups {
  public:
    explicit CKeywordFixups(QsciScintillaBase& sci) : m_sci(sci) {}

    // Space-separated UTF-8 words, as the display got them.
    void SetWords(std::string_view strWords) { m_runs.SetWords(strWords); }
    bool IsEmpty() const { return m_runs.IsEmpty(); }

    // The lexer restyled [nPosition, nPosition + nLength): fixed up right
    // after the lexer is done (it is still writing styles as it reports).
    void OnStyleChanged(long nPosition, long nLength);
    // Lexes what is about to be drawn and fixes it up, so that no missed
    // keyword is ever seen.
    void StyleVisibleText();

  private:
    void Apply();

    QsciScintillaBase& m_sci;
    CKeywordRunFinder m_runs;
    // Stretch restyled by the lexer and not yet checked for missed keywords.
    long m_nFixFrom = -1;
    long m_nFixTo = -1;
    bool m_bQueued = false;
    // Our own styling is no news to us.
    bool m_bFixing = false;
};
