#include "display/CKeywordFixups.h"

#include <Qsci/qsciscintillabase.h>

#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kStyleIdentifier = 11; // SCE_C_IDENTIFIER
constexpr int kStyleHighlight = 16;  // SCE_C_WORD2, keyword list 1
constexpr int kInactiveFlag = 0x40;  // lexer flag for code in a disabled #if

// The component's styled-text request, laid out as SCI_GETSTYLEDTEXT expects.
struct STextRange {
    long cpMin;
    long cpMax;
    char* lpstrText;
};

} // namespace

void CKeywordFixups::OnStyleChanged(long nPosition, long nLength)
{
    if (m_bFixing || m_runs.IsEmpty())
        return;
    const long to = nPosition + nLength;
    m_nFixFrom = m_nFixFrom < 0 ? nPosition : std::min(m_nFixFrom, nPosition);
    m_nFixTo = std::max(m_nFixTo, to);
    // The lexer is still writing styles while it reports them; fix up
    // afterwards. Painting does it earlier for what is on screen.
    if (!m_bQueued) {
        m_bQueued = true;
        QTimer::singleShot(0, &m_sci, [this]() {
            m_bQueued = false;
            Apply();
        });
    }
}

void CKeywordFixups::Apply()
{
    if (m_nFixFrom < 0)
        return;
    using Sci = QsciScintillaBase;
    const long length = m_sci.SendScintilla(Sci::SCI_GETLENGTH);
    const long endStyled = m_sci.SendScintilla(Sci::SCI_GETENDSTYLED);
    long from = std::min(m_nFixFrom, length);
    long to = std::min(m_nFixTo, endStyled);
    m_nFixFrom = -1;
    m_nFixTo = -1;
    if (m_runs.IsEmpty())
        return;
    // Whole lines, so no identifier is judged by a piece of it.
    auto lineOf = [this](long pos) {
        return static_cast<unsigned long>(
            m_sci.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    };
    from = m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, lineOf(from));
    to = std::min(endStyled, m_sci.SendScintilla(Sci::SCI_GETLINEENDPOSITION, lineOf(to)));
    if (to <= from)
        return;

    // Text and style bytes come interleaved.
    std::vector<char> cells(static_cast<std::size_t>(to - from) * 2 + 2, '\0');
    STextRange range{from, to, cells.data()};
    m_sci.SendScintilla(Sci::SCI_GETSTYLEDTEXT, 0ul, static_cast<void*>(&range));
    const auto n = static_cast<std::size_t>(to - from);
    std::string text(n, '\0');
    std::vector<unsigned char> styles(n);
    for (std::size_t i = 0; i < n; ++i) {
        text[i] = cells[2 * i];
        styles[i] = static_cast<unsigned char>(cells[2 * i + 1]);
    }
    const auto runs = m_runs.Find(text, styles.data(), kStyleIdentifier, kInactiveFlag);
    if (runs.empty())
        return;
    m_bFixing = true;
    for (const auto& run : runs) {
        const long style = (run.nStyle & kInactiveFlag) | kStyleHighlight;
        m_sci.SendScintilla(Sci::SCI_STARTSTYLING,
                            static_cast<unsigned long>(from + static_cast<long>(run.nStart)), 0l);
        m_sci.SendScintilla(Sci::SCI_SETSTYLING, static_cast<unsigned long>(run.nLength), style);
    }
    // Styling moved the lexer's mark back; put it where the lexer left it.
    m_sci.SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0l);
    m_bFixing = false;
}

void CKeywordFixups::StyleVisibleText()
{
    if (m_runs.IsEmpty())
        return;
    using Sci = QsciScintillaBase;
    // Lex what is about to be drawn now rather than inside the paint, so the
    // missed keywords are fixed before anyone sees them.
    const long first = m_sci.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long lines = m_sci.SendScintilla(Sci::SCI_LINESONSCREEN);
    const long lastDocLine =
        m_sci.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first + lines + 1));
    const long end =
        std::min(m_sci.SendScintilla(Sci::SCI_GETLENGTH),
                 m_sci.SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastDocLine)));
    const long endStyled = m_sci.SendScintilla(Sci::SCI_GETENDSTYLED);
    if (endStyled < end)
        m_sci.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(endStyled), end);
    Apply();
}
