#pragma once

#include "display/CKeywordRunFinder.h"
#include "framework/IPreTranslateMessage.h"
#include "res/resource.h"
#include "tail/ILogDisplay.h"

#include <QAccessible>
#include <Qsci/qsciscintillabase.h>

#include <functional>
#include <memory>
#include <string>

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
// The component tells assistive technology about every insertion and every
// caret move with the offset in characters, which it finds by counting from
// the start of the text: an append or a repaint after the caret moved costs
// over a second on a display of 50 MB. While no assistive technology
// listens (Qt would drop those notices anyway) the display spares it that:
// it asks for no text notices, and it lets go of its accessible interface
// before painting; Qt makes a new one whenever one is asked for.
class CLogEditCtrl : public QsciScintillaBase,
                     public ILogDisplay,
                     public IPreTranslateMessage,
                     public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // Runs the find dialog modally and returns its result code.
    using FindDialogRunner = std::function<int(CDlgFind&)>;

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
    void GetSelectionRange(long& nStart, long& nEnd) override;
    void SetSelectionRange(long nStart, long nEnd) override;
    void SetHighlightWords(const char* pszText) override;

    void ClearAll();
    // The face is kept as given; a face this machine lacks is drawn with an
    // installed Korean monospace face instead.
    void SetFontName(const QString& strFaceName);
    void SetFontSize(int nPoints);

    void AddBookmark(int nLine);
    void DeleteBookmark(int nLine);
    void DeleteAllBookmarks();
    int GetCaretLine();
    void GotoNextBookmark();
    void GotoPrevBookmark();

    // The selected text.
    std::string GetSelectedText();
    // Searches for the text from the caret on, then from the start; selects
    // the match with the caret after it.
    bool FindNext(const char* pszText);
    // Ctrl+F: asks for the text to find, then searches.
    void OnFind();
    const std::string& GetLastSearchText() const { return m_strLastSearch; }
    // Replaces the modal run of the find dialog (tests answer it directly).
    void SetFindDialogRunner(FindDialogRunner fnRunner);

    int GetDlgCtrlID() const { return m_nID; }

    // IPreTranslateMessage: Ctrl+C, Ctrl+F, F2, F3 (also with Shift), F4.
    bool PreTranslateMessage(QKeyEvent* pEvent) override;

    // Resolves a face this machine does not have to an installed Korean
    // monospace face, for drawing only.
    static void SubstituteMissingFace(const QString& strFaceName);

    // QAccessible::ActivationObserver: insertion and removal notices only
    // while someone listens.
    void accessibilityActiveChanged(bool bActive) override;

protected:
    void SetupStyles();
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    enum class EKeyAction { None, Copy, Find, PrevBookmark, FindNext, NextBookmark };
    static EKeyAction ClassifyKey(const QKeyEvent* pEvent);

    void OnModified(int nPosition, int nModificationType, const char* pszText, int nLength);
    // Gives the keyword style to the highlight words the lexer missed in the
    // text styled since the last call.
    void ApplyKeywordFixups();
    void StyleVisibleText();
    void DropUnheardAccessibleInterface();
    void GotoEndLine();
    void TakeFocus();

    int m_nMarginInit = 0;
    int m_nSearchFlags = 0;
    std::string m_strLastSearch;
    int m_nID = 0;

    CKeywordRunFinder m_keywordRuns;
    // Stretch restyled by the lexer and not yet checked for missed keywords.
    long m_nFixFrom = -1;
    long m_nFixTo = -1;
    bool m_bFixQueued = false;
    bool m_bFixing = false;
    FindDialogRunner m_fnRunFindDialog;
};
