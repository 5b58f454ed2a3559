#pragma once

#include "display/CLogLexer.h"
#include "settings/SHighlightRule.h"

#include <memory>
#include <string>
#include <vector>

class QsciScintillaBase;

// Colours the display with the log lexer, and only what it paints.
//
// The component is told that styling is ours (its container lexer), and
// before each paint this part styles the lines about to be drawn, each from
// its own bytes. A line that scrolls by above the screen is never styled, so
// what a followed file costs in styling is the screen's worth per paint, not
// every byte appended. When the component itself asks for styles (to lay out
// a line), the lines on screen are styled and the rest is left as it is.
//
// The palette (light or dark), the filter text and the rules all change
// every style at once; lines are restyled as they are painted.
class CLogStyler {
  public:
    explicit CLogStyler(QsciScintillaBase& sci) : m_sci(sci) {}

    // Takes over styling and sets every style's colours; called on creation.
    void Install();

    // UTF-8; the whole text, spaces included.
    void SetFilterText(std::string strText);
    const std::string& GetFilterText() const { return m_strFilter; }
    // Rules that are off, empty or whose expression does not compile are
    // left out.
    void SetRules(const std::vector<SHighlightRule>& rules);
    void SetDark(bool bDark);
    bool IsDark() const { return m_bDark; }

    // The component gives a style the default style's face and size only
    // when the style is first used; every style the lexer writes takes them
    // again from here, after each change of the face or the size.
    void FollowDefaultFont();

    // Styles the lines on screen unless they are styled as they stand.
    void StyleVisibleText();
    // The component asks for styles up to nPosition.
    void OnStyleNeeded(long nPosition);
    // The program changed the text. (A change it did not make, as typing,
    // is noticed by the length of the text.)
    void OnTextChanged() { ++m_nTextVersion; }

  private:
    void ApplyColours();
    void Restyle();
    void StyleLines(long nFirstLine, long nLastLine);

    QsciScintillaBase& m_sci;
    std::string m_strFilter;
    std::vector<SHighlightRule> m_rules; // as given, for the colours
    std::vector<std::unique_ptr<ILineMatcher>> m_matchers;
    std::vector<CLogLexer::SRule> m_lexRules;
    bool m_bDark = false;

    // What the last styling of the screen covered, to skip a paint that
    // changes nothing (a caret blink, a repaint after a style change).
    long m_nTextVersion = 0;
    long m_nLookVersion = 0;
    struct SStyled {
        long nFirst = -1;
        long nLast = -1;
        long nTextVersion = -1;
        long nLength = -1;
        long nLookVersion = -1;
    } m_styled;
    std::vector<char> m_text;
    std::vector<unsigned char> m_styles;
};
