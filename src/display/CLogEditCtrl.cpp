#include "display/CLogEditCtrl.h"

#include "display/CDisplayKeys.h"
#include "display/CFontSubstitution.h"
#include "settings/CProfileSchema.h"
#include "tail/CLineCounter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QRect>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A new display draws what a view with no settings would.
constexpr const char* kDefaultFace = CProfileSchema::Setup::FontName.pszDefault;

// Entries of the component's cache of measured short runs (words, numbers,
// operators: the pieces a styled log line is cut into). Log lines repeat the
// same pieces over and over; the default of 1,024 is too few to hold them, so
// nearly every run went to Qt's text shaping again when its line was wrapped
// and again when it was painted.
constexpr unsigned long kPositionCacheSize = 16384;
constexpr int kDefaultSize = CProfileSchema::Setup::FontSize.nDefault;

// Lifts the display's read-only state for one change of the program's own;
// the component refuses every change to a read-only text, ours included.
class CWritable {
  public:
    explicit CWritable(QsciScintillaBase& sci)
        : m_sci(sci), m_bReadOnly(sci.SendScintilla(QsciScintillaBase::SCI_GETREADONLY) != 0)
    {
        m_sci.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0ul);
    }
    ~CWritable() { m_sci.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, m_bReadOnly ? 1ul : 0ul); }
    CWritable(const CWritable&) = delete;
    CWritable& operator=(const CWritable&) = delete;

  private:
    QsciScintillaBase& m_sci;
    bool m_bReadOnly;
};

} // namespace

CLogEditCtrl::CLogEditCtrl(QWidget* pParent) : QsciScintillaBase(pParent)
{
    setAccessibleName(QStringLiteral("로그 표시"));
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this,
            [this](int nPosition) { m_styler.OnStyleNeeded(nPosition); });
    m_bound.SetDropListener([this](long long nBytes) { emit textStartDropped(nBytes); });
    m_follow.SetListener([this](bool bFollowing) { emit followingChanged(bFollowing); });
    m_finder.SetAnswerer([this](const QString& strText) { emit findAnswered(strText); });
    // A count that came changes numbers on screen, not the text.
    m_numbers.SetChangeListener([this] { UpdateLineNumbers(); });
    // The bar's actions are the user's (the wheel is turned into them too);
    // the component's own scrolling only sets the value. The new value is
    // applied after the action is announced.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int nAction) {
        m_bUserScroll = true;
        // Up against the top (the bar's new position is set already): the
        // text before the first line held is wanted.
        if (nAction != QAbstractSlider::SliderNoAction && nAction != QAbstractSlider::SliderSingleStepAdd &&
            nAction != QAbstractSlider::SliderPageStepAdd && nAction != QAbstractSlider::SliderToMaximum &&
            verticalScrollBar()->sliderPosition() == 0)
            emit historyWanted(false);
        // An action that leaves the value as it was (the wheel at the
        // bottom) announces no new value.
        QTimer::singleShot(0, this, [this] {
            if (m_bUserScroll) {
                m_bUserScroll = false;
                m_follow.AfterUserScroll();
            }
        });
    });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int) {
        // The numbers of the lines scrolled to, before the paint that shows
        // them.
        m_margin.Update();
        if (m_bUserScroll) {
            m_bUserScroll = false;
            m_follow.AfterUserScroll();
        }
    });
}

CLogEditCtrl::~CLogEditCtrl() = default;

bool CLogEditCtrl::Create(QWidget* pParentWnd, const QRect& rect, int nID)
{
    if (pParentWnd == nullptr)
        return false;
    setParent(pParentWnd);
    setGeometry(rect);
    m_nID = nID;

    SendScintilla(SCI_SETMARGINLEFT, 0ul, 4l);
    SetupStyles();
    m_margin.Install();
    // A viewer shows what the file says: nothing typed, pasted, cut or
    // dropped changes the text, and the program's own changes lift this for
    // their length only. Nothing is ever undone either, so nothing is kept
    // for it.
    SendScintilla(SCI_SETREADONLY, 1ul);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
    // A zero byte of the file arrives as U+2400, which few fonts draw: it is
    // drawn as the component draws control characters, "NUL" in a blob.
    SendScintilla(SCI_SETREPRESENTATION, "\xE2\x90\x80", "NUL");
    SendScintilla(SCI_SETTABWIDTH, 4ul);
    SendScintilla(SCI_CALLTIPSETBACK, 0xE1FFFFul);
    SendScintilla(SCI_SETWRAPMODE, static_cast<unsigned long>(SC_WRAP_WORD));
    SendScintilla(SCI_SETMARGINWIDTHN, 1ul, 16l);
    SendScintilla(SCI_SETCARETLINEVISIBLE, 1ul);
    SendScintilla(SCI_SETPOSITIONCACHE, kPositionCacheSize);
    // The lines on screen keep their layout between wrapping them and
    // painting them, which the paint does one right after the other.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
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
    const std::string_view text(pszText);
    const std::size_t keep = m_bound.KeepFrom(text);
    if (m_bNumbersFollowText) {
        m_numbers.Reset(0, 0);
        m_numbers.AppendContiguous(
            static_cast<int64_t>(CLineCounter::CountInBuffer(text.data(), text.size())));
    }
    // The lines cut from the start take their numbers with them.
    m_numbers.DropFront(static_cast<int64_t>(CLineCounter::CountInBuffer(text.data(), keep)));
    {
        const CWritable writable(*this);
        SendScintilla(SCI_SETTEXT, static_cast<uintptr_t>(0), pszText + keep);
    }
    m_styler.OnTextChanged();
    if (keep > 0)
        emit textStartDropped(static_cast<long long>(keep));
    // Where the user was in the old text means nothing in the new one.
    m_follow.Resume();
    GotoEndLine();
    m_pace.Release();
    UpdateLineNumbers();
}

void CLogEditCtrl::AppendText(const char* pszText)
{
    if (pszText != nullptr && *pszText != '\0') {
        m_pace.BeforeAppend();
        const CWritable writable(*this);
        if (m_bNumbersFollowText)
            m_numbers.AppendContiguous(
                static_cast<int64_t>(CLineCounter::CountInBuffer(pszText, std::strlen(pszText))));
        // The component keeps the screen's top by display lines; lines
        // dropped above it would slide a reader's text up by as many.
        const long linesBefore = SendScintilla(SCI_GETLINECOUNT);
        const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
        const long topLine = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first));
        const long subLine =
            first - SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(topLine));
        const std::size_t skip = m_bound.MakeRoom(pszText);
        const long dropped = linesBefore - SendScintilla(SCI_GETLINECOUNT);
        // Lines dropped from the top, and those of the text left out, take
        // their numbers with them.
        m_numbers.DropFront(dropped + static_cast<int64_t>(CLineCounter::CountInBuffer(pszText, skip)));
        if (dropped > 0 && !m_follow.IsFollowing()) {
            const long keptTop = std::max(0l, topLine - dropped);
            const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(keptTop));
            SendScintilla(SCI_SETFIRSTVISIBLELINE,
                          static_cast<unsigned long>(visible + (topLine >= dropped ? subLine : 0)));
        }
        const std::string_view text(pszText + skip);
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
        m_pace.AfterAppend(SendScintilla(SCI_GETLINECOUNT) - (linesBefore - dropped));
        m_styler.OnTextChanged();
    }
    GotoEndLine();
    UpdateLineNumbers();
}

long long CLogEditCtrl::ReleasableLines()
{
    // A reader away from the end keeps all the text it may scroll through.
    if (!m_follow.IsFollowing())
        return 0;
    long long nLines = SendScintilla(SCI_GETLINECOUNT) - 1;
    // Bookmarks and a selection stay with everything after them.
    const long marked = SendScintilla(SCI_MARKERNEXT, 0ul, -1l);
    if (marked >= 0)
        nLines = std::min<long long>(nLines, marked);
    if (SendScintilla(SCI_GETSELECTIONEMPTY) == 0)
        nLines = std::min<long long>(
            nLines, SendScintilla(SCI_LINEFROMPOSITION,
                                  static_cast<unsigned long>(SendScintilla(SCI_GETSELECTIONSTART))));
    return std::max(0ll, nLines);
}

void CLogEditCtrl::ReleaseFront(long long nLines)
{
    if (nLines <= 0 || nLines > ReleasableLines())
        return;
    {
        const CWritable writable(*this);
        m_bound.Release(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(nLines)));
    }
    m_numbers.DropFront(nLines);
    m_styler.OnTextChanged();
    GotoEndLine();
    UpdateLineNumbers();
}

void CLogEditCtrl::PrependText(const char* pszText)
{
    if (pszText == nullptr || *pszText == '\0')
        return;
    const auto nLength = static_cast<long>(std::string_view(pszText).size());
    // The screen's top by document line and the display line within it:
    // the same text is to be there afterwards, wrapped or not.
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long topLine = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first));
    const long subLine = first - SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(topLine));
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    // The component leaves the markers of the first line on the first line,
    // which is the new text's: every marked line is noted and marked again.
    std::vector<std::pair<long, long>> marks;
    for (long line = SendScintilla(SCI_MARKERNEXT, 0ul, -1l); line >= 0;
         line = SendScintilla(SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), -1l))
        marks.emplace_back(line, SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(line)));
    const long linesBefore = SendScintilla(SCI_GETLINECOUNT);
    {
        const CWritable writable(*this);
        SendScintilla(SCI_INSERTTEXT, 0ul, pszText);
    }
    const long added = SendScintilla(SCI_GETLINECOUNT) - linesBefore;
    if (!marks.empty()) {
        SendScintilla(SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
        for (const auto& [line, set] : marks)
            SendScintilla(SCI_MARKERADDSET, static_cast<unsigned long>(line + added), set);
    }
    // Neither sets scroll: the caret stays where the user left it.
    SendScintilla(SCI_SETANCHOR, static_cast<unsigned long>(anchor + nLength));
    SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(caret + nLength));
    const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(topLine + added));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(visible + subLine));
    m_nPrependedTotal += nLength;
    // A display no reader numbers numbers its lines from its first one, as
    // the component would: all of them anew.
    if (m_bNumbersFollowText) {
        const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
        m_numbers.Reset(0, 0);
        m_numbers.AppendContiguous(static_cast<int64_t>(
            CLineCounter::CountInBuffer(text, static_cast<size_t>(SendScintilla(SCI_GETLENGTH)))));
    }
    m_styler.OnTextChanged();
    UpdateLineNumbers();
    // Asked for by the user's scrolling: shown at once.
    m_pace.Release();
}

void CLogEditCtrl::GotoTextStart()
{
    const CDisplayFollow::SMark before = m_follow.Mark();
    // The screen first, then the caret: the component's own move to the
    // start lays out every line between the screen and the start to find
    // the caret's place on the way.
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0ul);
    SendScintilla(SCI_SETEMPTYSELECTION, 0ul);
    AfterJump(before);
}

void CLogEditCtrl::GotoEndLine()
{
    // A reader who moved away from the end keeps the screen and the caret
    // where they are.
    if (!m_follow.IsFollowing()) {
        m_unseen.AfterAppendAway();
        return;
    }
    // The start of the last line, however many lines there are.
    m_unseen.AfterAppend(SendScintilla(SCI_GETLINECOUNT) - 1);
}

void CLogEditCtrl::AfterJump(const CDisplayFollow::SMark& before)
{
    m_follow.AfterUserMove(before);
    m_unseen.WatchCaret();
}

void CLogEditCtrl::UpdateLineNumbers()
{
    m_margin.Update();
    // Only while the numbers are being counted is there more to say than
    // the numbers themselves.
    const QString strNote = m_margin.IsCounting() ? m_margin.Note() : QString();
    if (accessibleDescription() != strNote)
        setAccessibleDescription(strNote);
}

void CLogEditCtrl::AfterFontChange()
{
    m_margin.Refit();
    if (m_follow.IsFollowing())
        m_unseen.ShowEnd();
}

void CLogEditCtrl::GetSelectionRange(long& nStart, long& nEnd)
{
    nStart = SendScintilla(SCI_GETSELECTIONSTART);
    nEnd = SendScintilla(SCI_GETSELECTIONEND);
    m_nDroppedAtSelectionRead = m_bound.GetDroppedTotal();
    m_nPrependedAtSelectionRead = m_nPrependedTotal;
}

void CLogEditCtrl::SetSelectionRange(long nStart, long nEnd)
{
    // Positions read before the start was dropped are further on than the
    // text they marked is now; a selection that was dropped whole goes.
    const long long dropped = m_bound.GetDroppedTotal() - m_nDroppedAtSelectionRead;
    m_nDroppedAtSelectionRead = m_bound.GetDroppedTotal();
    // Text put above since moves them on by as much.
    const long long prepended = m_nPrependedTotal - m_nPrependedAtSelectionRead;
    m_nPrependedAtSelectionRead = m_nPrependedTotal;
    nStart += static_cast<long>(prepended);
    nEnd += static_cast<long>(prepended);
    if (dropped > 0) {
        if (nEnd - dropped <= 0 && nStart - dropped <= 0)
            return;
        nStart = static_cast<long>(std::max<long long>(0, nStart - dropped));
        nEnd = static_cast<long>(std::max<long long>(0, nEnd - dropped));
    }
    // Without scrolling: a followed display keeps showing its end, and one
    // the user scrolled away from stays where the user left it.
    SendScintilla(SCI_SETSELECTIONSTART, static_cast<unsigned long>(nStart));
    SendScintilla(SCI_SETSELECTIONEND, static_cast<unsigned long>(nEnd));
    // The caret went with the selection; the end is what stays in view.
    if (m_follow.IsFollowing())
        m_unseen.WatchEnd();
}

void CLogEditCtrl::ClearAll()
{
    // What comes next goes on from the last line, which the cleared display
    // starts with.
    m_numbers.DropFront(SendScintilla(SCI_GETLINECOUNT) - 1);
    {
        const CWritable writable(*this);
        SendScintilla(SCI_CLEARALL);
    }
    m_styler.OnTextChanged();
    m_follow.Resume();
    m_pace.Release();
    UpdateLineNumbers();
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
    AfterFontChange();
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
    AfterFontChange();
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
    case EAction::FindPrevious:
        m_finder.FindLastBackward();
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
    const CDisplayFollow::SMark before = m_follow.Mark();
    if (m_caretKeys.Handle(pEvent))
        pEvent->accept();
    else
        QsciScintillaBase::keyPressEvent(pEvent);
    m_follow.AfterUserMove(before);
    // Up or Page Up that moved nothing at the top of the text, and Ctrl+Home:
    // the text before the first line held is wanted.
    const Qt::KeyboardModifiers mods = pEvent->modifiers() & ~Qt::KeypadModifier;
    const int key = pEvent->key();
    if (key == Qt::Key_Home && mods == Qt::ControlModifier) {
        emit historyWanted(true);
    } else if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && (mods & ~Qt::ShiftModifier) == 0 &&
               SendScintilla(SCI_GETCURRENTPOS) == before.nCaret &&
               SendScintilla(SCI_GETFIRSTVISIBLELINE) == 0) {
        emit historyWanted(false);
    }
}

void CLogEditCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    m_pressMark = m_follow.Mark();
    QsciScintillaBase::mousePressEvent(pEvent);
    m_follow.AfterUserMove(m_pressMark);
}

void CLogEditCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QsciScintillaBase::mouseReleaseEvent(pEvent);
    // A drag may have scrolled the screen since the press.
    m_follow.AfterUserMove(m_pressMark);
}

void CLogEditCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    const CDisplayFollow::SMark before = m_follow.Mark();
    QsciScintillaBase::mouseDoubleClickEvent(pEvent);
    m_follow.AfterUserMove(before);
}

void CLogEditCtrl::resizeEvent(QResizeEvent* pEvent)
{
    QsciScintillaBase::resizeEvent(pEvent);
    // The component keeps the top line where it was: a smaller window, or
    // lines that wrap again to a new width, would push the end out of view.
    if (m_follow.IsFollowing() && pEvent->size() != pEvent->oldSize())
        m_unseen.ShowEnd();
}

bool CLogEditCtrl::viewportEvent(QEvent* pEvent)
{
    // The margin says what its numbers are, and when they are still being
    // counted.
    if (pEvent->type() == QEvent::ToolTip) {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        if (pHelp->pos().x() < m_margin.Width()) {
            QToolTip::showText(pHelp->globalPos(), m_margin.Note(), viewport());
            return true;
        }
    }
    return QsciScintillaBase::viewportEvent(pEvent);
}

void CLogEditCtrl::paintEvent(QPaintEvent* pEvent)
{
    // The component reports the caret to its accessible interface while
    // painting; without a listener there is nobody to report to.
    m_accessibility.DropUnheardInterface();
    m_unseen.BeforePaint();
    // Styling the lines on screen, and wrapping them (which changes the
    // scroll bar), make the component ask for those lines to be painted
    // again, from inside this paint: a paint of the whole screen draws them
    // as they are now, and another paint would only draw them once more.
    // A part of the screen, on the other hand, may need the rest drawn.
    const bool bWhole = pEvent->rect().contains(viewport()->rect());
    if (bWhole)
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_styler.StyleVisibleText();
    m_margin.Update();
    QsciScintillaBase::paintEvent(pEvent);
    if (bWhole)
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
    m_unseen.AfterPaint();
}
