/*
 * Keeps the component's style table, and the styles of the lines on screen, in step with the
 * palette, the rules and the filter text. ApplyColours writes the table, while Restyle raises the
 * look version and asks for a repaint. StyleVisibleText compares the screen with what was styled
 * last, and on a difference StyleLines fetches the bytes, runs the lexer line by line and hands
 * all styles back at once. The three rule vectors share one index, from which both the lexer and
 * the table derive a rule's style numbers, so they must change together.
 */
#include "display/CLogStyler.h"

#include "display/CDisplayPalette.h"
#include "display/CRegexMatcher.h"
#include "display/CScreenLines.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <string_view>

namespace {

using Sci = QsciScintillaBase;

// The component takes colours as 0x00BBGGRR.
long Bgr(unsigned int nRgb)
{
    // Red and blue swap places and green stays: 0xFF8000 becomes 0x0080FF.
    return static_cast<long>(((nRgb & 0xFF) << 16) | (nRgb & 0xFF00) | ((nRgb >> 16) & 0xFF));
}

// The component's text-range request, laid out as SCI_GETTEXTRANGE expects.
struct STextRange {
    long cpMin;
    long cpMax;
    char* lpstrText;
};

} // namespace

void CLogStyler::Install()
{
    m_sci.SendScintilla(Sci::SCI_SETLEXER, static_cast<unsigned long>(Sci::SCLEX_CONTAINER));
    ApplyColours();
}

void CLogStyler::SetFilterText(std::string strText)
{
    if (strText == m_strFilter)
        return;
    m_strFilter = std::move(strText);
    // The filter's colour does not depend on its text, so only the lines are styled again, not the
    // table.
    Restyle();
}

void CLogStyler::SetRules(const std::vector<SHighlightRule>& rules)
{
    // m_lexRules holds bare pointers to the matchers owned by m_matchers, so neither may be
    // rebuilt without the other.
    m_rules.clear();
    m_matchers.clear();
    m_lexRules.clear();
    for (const SHighlightRule& rule : rules) {
        // A skipped rule leaves no gap in the numbering: if the second of three rules is off, the
        // third gets index 1 and with it styles 42 and 43.
        if (!rule.bEnabled || rule.strPattern.empty())
            continue;
        // Counts the rules taken, not those given, so rules left out do not use up the limit.
        if (static_cast<int>(m_rules.size()) == CLogLexer::kMaxRules)
            break;
        std::unique_ptr<ILineMatcher> matcher;
        if (rule.bRegex) {
            auto regex = std::make_unique<CRegexMatcher>(rule.strPattern, rule.bMatchCase);
            if (!regex->IsValid())
                continue;
            matcher = std::move(regex);
        } else {
            matcher = std::make_unique<CTextMatcher>(rule.strPattern, rule.bMatchCase);
        }
        // The pointer is taken before the move; it stays good because moving a unique_ptr does not
        // move the matcher it owns.
        m_lexRules.push_back({matcher.get(), rule.bWholeLine});
        m_matchers.push_back(std::move(matcher));
        m_rules.push_back(rule);
    }
    ApplyColours();
    Restyle();
}

void CLogStyler::SetDark(bool bDark)
{
    if (bDark == m_bDark)
        return;
    m_bDark = bDark;
    // The palette changes what a style number looks like, not which number a byte has, so the look
    // version stays and no line is styled again.
    ApplyColours();
}

void CLogStyler::ApplyColours()
{
    const SDisplayPalette& pal = CDisplayPalette::Get(m_bDark);
    auto style = [this](int nStyle, unsigned int nText, unsigned int nBack, bool bEolFilled = false) {
        const auto s = static_cast<unsigned long>(nStyle);
        m_sci.SendScintilla(Sci::SCI_STYLESETFORE, s, Bgr(nText));
        m_sci.SendScintilla(Sci::SCI_STYLESETBACK, s, Bgr(nBack));
        m_sci.SendScintilla(Sci::SCI_STYLESETEOLFILLED, s, bEolFilled ? 1l : 0l);
    };
    // The default style first: the others start from it.
    style(Sci::STYLE_DEFAULT, pal.nText, pal.nBack);
    style(CLogLexer::kPlain, pal.nText, pal.nBack);
    style(CLogLexer::kNumber, pal.nNumber, pal.nBack);
    style(CLogLexer::kFilter, pal.nFilter, pal.nBack);
    style(Sci::STYLE_LINENUMBER, pal.nMarginText, pal.nMarginBack);
    style(Sci::STYLE_BRACELIGHT, pal.nText, pal.nBraceBack);
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        const SHighlightRule& rule = m_rules[i];
        const unsigned int text = m_bDark ? CDisplayPalette::ForDark(rule.nText) : rule.nText;
        const unsigned int back = m_bDark ? CDisplayPalette::ForDark(rule.nBack) : rule.nBack;
        // A whole-line rule colours the line to the right edge.
        style(CLogLexer::LineStyle(static_cast<int>(i)), text, back, true);
        style(CLogLexer::MatchStyle(static_cast<int>(i)), text, back);
    }
    // Rules just added may bring in styles not used before, which need the face and size as well
    // as the colours set above.
    FollowDefaultFont();
    m_sci.SendScintilla(Sci::SCI_SETCARETFORE, static_cast<unsigned long>(Bgr(pal.nText)));
    m_sci.SendScintilla(Sci::SCI_SETCARETLINEBACK, static_cast<unsigned long>(Bgr(pal.nCaretLineBack)));
    m_sci.SendScintilla(Sci::SCI_SETSELFORE, 1ul, Bgr(pal.nSelectionText));
    m_sci.SendScintilla(Sci::SCI_SETSELBACK, 1ul, Bgr(pal.nSelectionBack));
    // The bookmark margin beside the line numbers.
    m_sci.SendScintilla(Sci::SCI_SETFOLDMARGINCOLOUR, 1ul, Bgr(pal.nMarginBack));
    m_sci.SendScintilla(Sci::SCI_SETFOLDMARGINHICOLOUR, 1ul, Bgr(pal.nMarginBack));
    m_sci.viewport()->update();
}

void CLogStyler::FollowDefaultFont()
{
    const auto def = static_cast<unsigned long>(Sci::STYLE_DEFAULT);
    const long size = m_sci.SendScintilla(Sci::SCI_STYLEGETSIZE, def);
    // Asked with a null buffer, the component returns the length of the face name; the extra byte
    // holds its terminator.
    std::vector<char> face(static_cast<std::size_t>(
                               m_sci.SendScintilla(Sci::SCI_STYLEGETFONT, def, static_cast<void*>(nullptr))) +
                               1,
                           '\0');
    m_sci.SendScintilla(Sci::SCI_STYLEGETFONT, def, static_cast<void*>(face.data()));
    // The line-number and brace styles are not in this list, so their fonts are left as they are.
    std::vector<int> styles{CLogLexer::kPlain, CLogLexer::kNumber, CLogLexer::kFilter};
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        styles.push_back(CLogLexer::LineStyle(static_cast<int>(i)));
        styles.push_back(CLogLexer::MatchStyle(static_cast<int>(i)));
    }
    for (int style : styles) {
        m_sci.SendScintilla(Sci::SCI_STYLESETSIZE, static_cast<unsigned long>(style), size);
        m_sci.SendScintilla(Sci::SCI_STYLESETFONT, static_cast<uintptr_t>(style),
                            static_cast<const char*>(face.data()));
    }
}

void CLogStyler::Restyle()
{
    // Text and scroll position may be unchanged here; the new version is what makes
    // StyleVisibleText work again at the next paint.
    ++m_nLookVersion;
    m_sci.viewport()->update();
}

void CLogStyler::StyleVisibleText()
{
    const CScreenLines screen = CScreenLines::Of(m_sci);
    const long firstLine = screen.nFirst;
    const long lastLine = screen.nLast;
    const long length = m_sci.SendScintilla(Sci::SCI_GETLENGTH);
    const SStyled now{firstLine, lastLine, m_nTextVersion, length, m_nLookVersion};
    // All five values must agree to skip the work. Scrolling by one line changes the range, and
    // then the whole screen is styled again, not just the new line.
    if (m_styled.nFirst == now.nFirst && m_styled.nLast == now.nLast &&
        m_styled.nTextVersion == now.nTextVersion && m_styled.nLength == now.nLength &&
        m_styled.nLookVersion == now.nLookVersion)
        return;
    StyleLines(firstLine, lastLine);
    m_styled = now;
}

// If the screen ends at byte 5000 and 8000 is asked for, the lines on screen are styled and the
// end mark is then moved to 8000; the bytes between keep the styles they had.
void CLogStyler::OnStyleNeeded(long nPosition)
{
    StyleVisibleText();
    // What lies between the screen and the position asked for stays
    // unstyled until it is painted; the component need not ask again.
    if (m_sci.SendScintilla(Sci::SCI_GETENDSTYLED) < nPosition)
        m_sci.SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(nPosition), 0l);
}

void CLogStyler::StyleLines(long nFirstLine, long nLastLine)
{
    if (nLastLine < nFirstLine)
        return;
    const long from = m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(nFirstLine));
    // Both line numbers are inclusive, so the range ends where the line after the last begins. A
    // negative answer means there is no such line, and the end of the text is used.
    const long to = m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(nLastLine + 1));
    const long end = to < 0 ? m_sci.SendScintilla(Sci::SCI_GETLENGTH) : to;
    if (end <= from)
        return;
    const auto n = static_cast<std::size_t>(end - from);
    // SCI_GETTEXTRANGE writes a terminating zero behind the n bytes, hence the extra one. Both
    // buffers are members, so their memory is reused from paint to paint.
    m_text.assign(n + 1, '\0');
    STextRange range{from, end, m_text.data()};
    m_sci.SendScintilla(Sci::SCI_GETTEXTRANGE, 0ul, static_cast<void*>(&range));
    m_styles.assign(n, CLogLexer::kPlain);

    const std::string_view text(m_text.data(), n);
    std::size_t lineStart = 0;
    while (lineStart < n) {
        // For "ab\r\ncd" lineEnd is 3, contentEnd 2 and next 4: the lexer sees "ab", and bytes 2
        // and 3 get the line-end style. A last line without a line feed ends at n.
        std::size_t lineEnd = text.find('\n', lineStart);
        const std::size_t next = lineEnd == std::string_view::npos ? n : lineEnd + 1;
        if (lineEnd == std::string_view::npos)
            lineEnd = n;
        std::size_t contentEnd = lineEnd;
        if (contentEnd > lineStart && text[contentEnd - 1] == '\r')
            --contentEnd;
        const std::string_view line = text.substr(lineStart, contentEnd - lineStart);
        // The line end takes the colour of a whole-line rule, so its filled
        // background runs on to the right edge.
        const unsigned char eol =
            CLogLexer::StyleLine(line, m_strFilter, m_lexRules, m_styles.data() + lineStart);
        std::fill(m_styles.begin() + static_cast<std::ptrdiff_t>(contentEnd),
                  m_styles.begin() + static_cast<std::ptrdiff_t>(next), eol);
        lineStart = next;
    }
    // This sets where SCI_SETSTYLINGEX starts writing, so it must come first; the second message
    // then takes one style for each of the n bytes.
    m_sci.SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0l);
    m_sci.SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(n),
                        static_cast<const char*>(static_cast<const void*>(m_styles.data())));
}
