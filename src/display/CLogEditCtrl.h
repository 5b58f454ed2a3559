#pragma once

#include "display/CAccessibilityThrottle.h"
#include "display/CCaretBlinkRest.h"
#include "display/CCaretKeys.h"
#include "display/CDisplayBookmarks.h"
#include "display/CDisplayFinder.h"
#include "display/CDisplayFollow.h"
#include "display/CDisplayPaintPace.h"
#include "display/CDisplayTextBound.h"
#include "display/CLineNumberMargin.h"
#include "display/CLogStyler.h"
#include "display/CUnseenAppends.h"
#include "framework/IPreTranslateMessage.h"
#include "res/resource.h"
#include "tail/CShownLineNumbers.h"
#include "tail/ILogDisplay.h"

#include <Qsci/qsciscintillabase.h>

#include <string>
#include <vector>

class CDlgFind;
class QRect;

// The text area of a tail view: one Scintilla component, configured once by
// Create, and a short fixed sequence of component messages per operation.
//
// Texts cross this class as UTF-8, the component's own encoding (the Qt port
// draws nothing else); how a file's bytes become UTF-8 is the reader's
// business. Positions and lines are the component's own: positions count
// UTF-8 bytes, so callers only hand back positions they got from here. Lines
// given to or returned by the bookmark and caret operations count from 1.
//
// The display is read-only: it shows what the file says. Only the program's
// own operations (SetText, AppendText, PrependText, ClearAll, the text
// bound's drops)
// change the text.
//
// The side jobs are small parts the display owns, each to be read alone:
// bookmarks, find, following the end, the log colours, the
// assistive-technology throttle and the font substitution. Their operations
// stay here as one-line forwards.
class CLogEditCtrl : public QsciScintillaBase, public ILogDisplay, public IPreTranslateMessage {
    Q_OBJECT
  public:
    // Runs the find dialog modally and returns its result code.
    using FindDialogRunner = CDisplayFinder::DialogRunner;

    explicit CLogEditCtrl(QWidget* pParent = nullptr);
    ~CLogEditCtrl() override;

    // Places the display into its parent and configures the component. A
    // child window without a parent cannot exist: false, and nothing is
    // configured.
    virtual bool Create(QWidget* pParentWnd, const QRect& rect, int nID = IDC_LOG_DISPLAY);
    // Shows the partner of the brace before the caret, or removes the
    // highlight.
    virtual void HighlightBraceAtCaret();

    // ILogDisplay
    void SetText(const char* pszText) override;
    void AppendText(const char* pszText) override;
    void PrependText(const char* pszText) override;
    long long GetTextLength() override { return SendScintilla(SCI_GETLENGTH); }
    void GetSelectionRange(long& nStart, long& nEnd) override;
    void SetSelectionRange(long nStart, long nEnd) override;
    // The filter text: shown red wherever it occurs, spaces and all.
    void SetHighlightWords(const char* pszText) override;
    CShownLineNumbers* GetLineNumbers() override { return &m_numbers; }
    long long ReleasableLines() override;
    long long GetLineCount() override { return SendScintilla(SCI_GETLINECOUNT); }
    long long GetLineStart(long long nLine) override
    {
        return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(nLine));
    }
    void ReleaseFront(long long nLines) override;
    void Reserve(long long nBytes) override
    {
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(std::max(nBytes, GetTextLength())));
    }

    // Whether the display numbers its lines itself, from 1 (true, the
    // default), or whoever sets and appends its text numbers them as lines
    // of a file, through GetLineNumbers (the reader does).
    void SetNumbersFollowText(bool bFollow) { m_bNumbersFollowText = bFollow; }
    // The line-number margin: what it shows at a line, and its note.
    const CLineNumberMargin& GetLineNumberMargin() const { return m_margin; }

    void ClearAll();

    // The most text the display holds, in bytes (0: no bound); 256 MB
    // unless set. An append that would pass it drops the oldest whole lines
    // first, down to about three quarters of it.
    void SetTextBound(std::size_t nBytes) { m_bound.SetBound(nBytes); }
    std::size_t GetTextBound() const { return m_bound.GetBound(); }
    // The face is kept as given; a face this machine lacks is drawn with an
    // installed Korean monospace face instead.
    void SetFontName(const QString& strFaceName);
    void SetFontSize(int nPoints);
    // The user's highlight rules, in order.
    void SetHighlightRules(const std::vector<SHighlightRule>& rules) { m_styler.SetRules(rules); }
    // Light or dark colours for everything the display draws.
    void SetDark(bool bDark) { m_styler.SetDark(bDark); }
    bool IsDark() const { return m_styler.IsDark(); }

    void AddBookmark(int nLine) { m_bookmarks.Add(nLine); }
    void DeleteBookmark(int nLine) { m_bookmarks.Delete(nLine); }
    void DeleteAllBookmarks() { m_bookmarks.DeleteAll(); }
    int GetCaretLine() { return m_bookmarks.CaretLine(); }
    void GotoNextBookmark()
    {
        const CDisplayFollow::SMark before = m_follow.Mark();
        if (m_bookmarks.GotoNext())
            AfterJump(before);
    }
    void GotoPrevBookmark()
    {
        const CDisplayFollow::SMark before = m_follow.Mark();
        if (m_bookmarks.GotoPrev())
            AfterJump(before);
    }

    // Appends that keep coming are painted at a steady pace, one that comes
    // after a quiet spell at once (see CDisplayPaintPace); off unless set.
    void SetPaintPace(bool bPaced) { m_pace.SetEnabled(bPaced); }
    CDisplayPaintPace& GetPaintPace() { return m_pace; }
    // Ctrl+Home's end: the caret at the first line, in view, as a jump.
    void GotoTextStart();
    // Whole lines the screen shows.
    long LinesOnScreen() { return SendScintilla(SCI_LINESONSCREEN); }

    // Whether appends bring the end into view (see CDisplayFollow).
    bool IsFollowing() const { return m_follow.IsFollowing(); }

    // The selected text.
    std::string GetSelectedText();
    // Searches for the text from the caret on, then from the start; selects
    // the match with the caret after it.
    bool FindNext(const char* pszText) { return m_finder.FindNext(pszText); }
    // Searches backwards from the selection's start, then from the end.
    bool FindPrevious(const char* pszText) { return m_finder.FindPrevious(pszText); }
    // Ctrl+F: asks for the text to find, then searches.
    void OnFind() { m_finder.OnFind(); }
    const std::string& GetLastSearchText() const { return m_finder.GetLastSearchText(); }
    // A search that found nothing in the text held is handed on (see
    // CDisplayFinder::FileSearcher); the hit it finds is selected once its
    // text is put above, the nothing it finds told.
    void SetFileSearcher(CDisplayFinder::FileSearcher fnSearch)
    {
        m_finder.SetFileSearcher(std::move(fnSearch));
    }
    bool SelectLastMatchBefore(long nEnd) { return m_finder.SelectLastMatchBefore(nEnd); }
    void TellNotFound() { m_finder.TellNotFound(); }
    // Replaces the modal run of the find dialog (tests answer it directly).
    void SetFindDialogRunner(FindDialogRunner fnRunner) { m_finder.SetDialogRunner(std::move(fnRunner)); }

    int GetDlgCtrlID() const { return m_nID; }

  signals:
    // The oldest lines were dropped to keep within the text bound; nBytes
    // of the start (or of a text too long to show whole) are gone.
    void textStartDropped(long long nBytes);
    // The user moved away from the end (false) or back to it (true).
    void followingChanged(bool bFollowing);
    // A search found nothing, or found only round the end: the line for the
    // message pane ("찾을 수 없음: …"). Empty when a later hit takes it back.
    void findAnswered(const QString& strText);
    // The user scrolled up past the first line held (wheel, scroll bar, Up,
    // Page Up), or pressed Ctrl+Home (bToStart): earlier text is wanted.
    void historyWanted(bool bToStart);

  public:
    // IPreTranslateMessage: Ctrl+C, Ctrl+F, F2, F3, Shift+F3, F4.
    bool PreTranslateMessage(QKeyEvent* pEvent) override;

    // Resolves a face this machine does not have to an installed Korean
    // monospace face, for drawing only.
    static void SubstituteMissingFace(const QString& strFaceName);

  protected:
    void SetupStyles();
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;

  private:
    friend class CDisplayFinder;

    void GotoEndLine();
    // The caret was moved for the user (a find, a bookmark): kept in view,
    // and following stops or starts as it would for the user's own move.
    void AfterJump(const CDisplayFollow::SMark& before);
    // The numbers of the lines on screen, after the text or the numbers
    // changed; the display's description says while they are counted.
    void UpdateLineNumbers();
    // After a font change: the margin's digits are measured again, and a
    // followed display still shows its end.
    void AfterFontChange();
    // Brings the focus back to the display, activating its window first.
    void TakeFocus();

    int m_nID = 0;
    CShownLineNumbers m_numbers;
    bool m_bNumbersFollowText = true;
    CLineNumberMargin m_margin{*this, m_numbers};

    CDisplayBookmarks m_bookmarks{*this};
    CCaretKeys m_caretKeys{*this};
    CDisplayFinder m_finder{*this};
    CLogStyler m_styler{*this};
    CAccessibilityThrottle m_accessibility{*this};
    CDisplayTextBound m_bound{*this};
    CUnseenAppends m_unseen{*this};
    CDisplayFollow m_follow{*this, m_unseen};
    // Where things stood when a mouse button went down: a drag may scroll
    // the screen before the button is released.
    CDisplayFollow::SMark m_pressMark;
    // The scroll bar or the wheel moved; the new value is applied after the
    // scroll bar says so.
    bool m_bUserScroll = false;
    CCaretBlinkRest m_caretRest{*this};
    CDisplayPaintPace m_pace{*this};
    // The bytes dropped from the start when the selection was last read:
    // restoring it shifts it by what was dropped since.
    long long m_nDroppedAtSelectionRead = 0;
    // The same for text put above the start: restoring shifts the other way.
    long long m_nPrependedTotal = 0;
    long long m_nPrependedAtSelectionRead = 0;
};
