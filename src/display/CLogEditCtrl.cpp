#include "display/CLogEditCtrl.h"

#include "display/CDisplayKeys.h"
#include "display/CFontSubstitution.h"
#include "settings/CProfileSchema.h"

#include <QKeyEvent>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Going to this line is how the display goes to the end: to the start of the
// last line, or to line 100,000 when there are more.
constexpr long kEndLine = 99999;

// A new display draws what a view with no settings would.
constexpr const char* kDefaultFace = CProfileSchema::Setup::FontName.pszDefault;

// Entries of the component's cache of measured short runs (words, numbers,
// operators: the pieces a styled log line is cut into). Log lines repeat the
// same pieces over and over; the default of 1,024 is too few to hold them, so
// nearly every run went to Qt's text shaping again when its line was wrapped
// and again when it was painted.
constexpr unsigned long kPositionCacheSize = 16384;
constexpr int kDefaultSize = CProfileSchema::Setup::FontSize.nDefault;

} // namespace

CLogEditCtrl::CLogEditCtrl(QWidget* pParent) : QsciScintillaBase(pParent)
{
    setAccessibleName(QStringLiteral("로그 표시"));
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this,
            [this](int nPosition) { m_styler.OnStyleNeeded(nPosition); });
    m_bound.SetDropListener([this](long long nBytes) { emit textStartDropped(nBytes); });
}

CLogEditCtrl::~CLogEditCtrl() = default;

bool CLogEditCtrl::Create(QWidget* pParentWnd, const QRect& rect, int nID)
{
    if (pParentWnd == nullptr)
        return false;
    setParent(pParentWnd);
    setGeometry(rect);
    m_nID = nID;

    if (m_nMarginInit != 1) {
        // Sized before any style is set, in the component's initial font:
        // room for four digits.
        const long w = SendScintilla(SCI_TEXTWIDTH, static_cast<uintptr_t>(STYLE_LINENUMBER), "9");
        SendScintilla(SCI_SETMARGINWIDTHN, 0ul, w * 4 + 4);
        m_nMarginInit = 1;
    }
    SendScintilla(SCI_SETMARGINLEFT, 0ul, 4l);
    SetupStyles();
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
    SendScintilla(SCI_SETTABWIDTH, 4ul);
    SendScintilla(SCI_CALLTIPSETBACK, 0xE1FFFFul);
    SendScintilla(SCI_SETWRAPMODE, static_cast<unsigned long>(SC_WRAP_WORD));
    SendScintilla(SCI_SETMARGINWIDTHN, 1ul, 16l);
    SendScintilla(SCI_SETCARETLINEVISIBLE, 1ul);
    SendScintilla(SCI_SETPOSITIONCACHE, kPositionCacheSize);
    show();
    return true;
}

void CLogEditCtrl::SetupStyles()
{
    SendScintilla(SCI_AUTOCSETAUTOHIDE, 1ul);
    SendScintilla(SCI_AUTOCSETDROPRESTOFWORD, 1ul);
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, 8ul);
    SubstituteMissingFace(QString::fromUtf8(kDefaultFace));
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(STYLE_DEFAULT), kDefaultFace);
    SetFontSize(kDefaultSize);
    // The colours of every style, and the log lexer in place of the
    // component's own.
    m_styler.Install();
}

void CLogEditCtrl::SubstituteMissingFace(const QString& strFaceName)
{
    CFontSubstitution::SubstituteMissingFace(strFaceName);
}

void CLogEditCtrl::SetText(const char* pszText)
{
    if (pszText == nullptr)
        return;
    // The followed file's text is no edit of the user's: recorded for undo,
    // every byte ever shown would be kept a second time for as long as the
    // view lives. The user's own typing stays undoable until the next reload.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
    const std::string_view text(pszText);
    const std::size_t keep = m_bound.KeepFrom(text);
    SendScintilla(SCI_SETTEXT, static_cast<uintptr_t>(0), pszText + keep);
    m_styler.OnTextChanged();
    SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    if (keep > 0)
        emit textStartDropped(static_cast<long long>(keep));
    GotoEndLine();
}

void CLogEditCtrl::AppendText(const char* pszText)
{
    if (pszText != nullptr && *pszText != '\0') {
        const std::size_t skip = m_bound.MakeRoom(pszText);
        // Not an undo step either (see SetText).
        SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
        const std::string_view text(pszText + skip);
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
        m_styler.OnTextChanged();
        SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    }
    GotoEndLine();
}

void CLogEditCtrl::GotoEndLine()
{
    // This component clamps a line past the end to the end of the text, not
    // to the start of the last line; clamp here so the last line's start is
    // where the caret lands.
    const long last = SendScintilla(SCI_GETLINECOUNT) - 1;
    m_unseen.AfterAppend(std::min(kEndLine, last));
}

void CLogEditCtrl::GetSelectionRange(long& nStart, long& nEnd)
{
    nStart = SendScintilla(SCI_GETSELECTIONSTART);
    nEnd = SendScintilla(SCI_GETSELECTIONEND);
    m_nDroppedAtSelectionRead = m_bound.GetDroppedTotal();
}

void CLogEditCtrl::SetSelectionRange(long nStart, long nEnd)
{
    // Positions read before the start was dropped are further on than the
    // text they marked is now; a selection that was dropped whole goes.
    const long long dropped = m_bound.GetDroppedTotal() - m_nDroppedAtSelectionRead;
    m_nDroppedAtSelectionRead = m_bound.GetDroppedTotal();
    if (dropped > 0) {
        if (nEnd - dropped <= 0 && nStart - dropped <= 0)
            return;
        nStart = static_cast<long>(std::max<long long>(0, nStart - dropped));
        nEnd = static_cast<long>(std::max<long long>(0, nEnd - dropped));
    }
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(nStart), nEnd);
}

void CLogEditCtrl::ClearAll()
{
    // Recorded, the cleared text would stay in memory: clearing is how a
    // user lets go of what a long-running view has gathered.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
    SendScintilla(SCI_CLEARALL);
    m_styler.OnTextChanged();
    SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

void CLogEditCtrl::SetHighlightWords(const char* pszText)
{
    m_styler.SetFilterText(pszText == nullptr ? std::string() : std::string(pszText));
}

void CLogEditCtrl::SetFontName(const QString& strFaceName)
{
    SubstituteMissingFace(strFaceName);
    const QByteArray face = strFaceName.toUtf8();
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(STYLE_DEFAULT), face.constData());
    m_styler.FollowDefaultFont();
}

void CLogEditCtrl::SetFontSize(int nPoints)
{
    SendScintilla(SCI_STYLESETSIZE, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(nPoints));
    // Hangul fills its cell from top to bottom: without leading, the
    // syllables of one line touch those of the next. About a sixth of the
    // size between lines, split above and below, at every size.
    const long extra = std::max(1, (nPoints + 11) / 12);
    SendScintilla(SCI_SETEXTRAASCENT, static_cast<unsigned long>(extra));
    SendScintilla(SCI_SETEXTRADESCENT, static_cast<unsigned long>(extra));
    m_styler.FollowDefaultFont();
}

std::string CLogEditCtrl::GetSelectedText()
{
    const long a = SendScintilla(SCI_GETSELECTIONSTART);
    const long b = SendScintilla(SCI_GETSELECTIONEND);
    if (b - a + 1 <= 0)
        return {};
    // A rectangular selection can be longer than its bounds; ask the size.
    const long need = SendScintilla(SCI_GETSELTEXT, 0ul, static_cast<void*>(nullptr));
    std::vector<char> buffer(static_cast<std::size_t>(std::max(need, b - a) + 2), '\0');
    SendScintilla(SCI_GETSELTEXT, 0ul, static_cast<void*>(buffer.data()));
    return buffer.data();
}

void CLogEditCtrl::TakeFocus()
{
    // Focus given to a window that is not active is only remembered; after
    // the find dialog nothing may be active for a moment, so bring ours back.
    QWidget* pTop = window();
    if (pTop->isVisible() && !pTop->isActiveWindow())
        pTop->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void CLogEditCtrl::HighlightBraceAtCaret()
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long match = SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(pos - 1), 0l);
    if (match >= 0)
        SendScintilla(SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(pos - 1), match);
    else
        SendScintilla(SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(-1), -1l);
}

bool CLogEditCtrl::PreTranslateMessage(QKeyEvent* pEvent)
{
    using EAction = CDisplayKeys::EAction;
    switch (CDisplayKeys::Classify(pEvent)) {
    case EAction::None:
        return false;
    case EAction::Copy:
        SendScintilla(SCI_COPY);
        break;
    case EAction::Find:
        OnFind();
        break;
    case EAction::PrevBookmark:
        GotoPrevBookmark();
        break;
    case EAction::FindNext:
        m_finder.FindLast();
        break;
    case EAction::NextBookmark:
        GotoNextBookmark();
        break;
    }
    return true;
}

void CLogEditCtrl::keyPressEvent(QKeyEvent* pEvent)
{
    // The keys above belong to the key chain. One can still arrive here when
    // the chain acted on it already but could not hold it back (the window
    // had no focus widget for a moment, as after the find dialog closes); the
    // component must not type it (Ctrl+F would replace the found text).
    if (CDisplayKeys::Classify(pEvent) != CDisplayKeys::EAction::None) {
        pEvent->accept();
        return;
    }
    QsciScintillaBase::keyPressEvent(pEvent);
}

void CLogEditCtrl::paintEvent(QPaintEvent* pEvent)
{
    // The component reports the caret to its accessible interface while
    // painting; without a listener there is nobody to report to.
    m_accessibility.DropUnheardInterface();
    m_unseen.BeforePaint();
    m_styler.StyleVisibleText();
    QsciScintillaBase::paintEvent(pEvent);
    m_unseen.AfterPaint();
}
