#pragma once

#include <QString>

#include <functional>
#include <string>

class CDlgFind;
class CLogEditCtrl;

// Find for a display: the find dialog (Ctrl+F), find-next (F3),
// find-previous (Shift+F3) and the last text searched for. Searching is not
// case-sensitive and wraps (CFindWrap). Each search answers in a line for
// the message pane: nothing found, or found only round the end.
class CDisplayFinder {
  public:
    // Runs the find dialog modally and returns its result code.
    using DialogRunner = std::function<int(CDlgFind&)>;
    // Takes the answer of a search; an empty text takes back an earlier one.
    using Answerer = std::function<void(const QString& strText)>;

    explicit CDisplayFinder(CLogEditCtrl& ctrl) : m_ctrl(ctrl) {}

    // Selects the next match of the text, with the caret after it.
    bool FindNext(const char* pszText) { return Find(pszText, true); }
    // Selects the match before the selection (or the caret), with the
    // caret after it.
    bool FindPrevious(const char* pszText) { return Find(pszText, false); }
    bool FindLast() { return FindNext(m_strLastSearch.c_str()); }
    bool FindLastBackward() { return FindPrevious(m_strLastSearch.c_str()); }
    // Asks for the text (offering the selection, else the last text), then
    // searches.
    void OnFind();
    const std::string& GetLastSearchText() const { return m_strLastSearch; }
    void SetDialogRunner(DialogRunner fnRunner) { m_fnRunDialog = std::move(fnRunner); }
    void SetAnswerer(Answerer fnAnswer) { m_fnAnswer = std::move(fnAnswer); }

    // The answers, as the message pane shows them.
    static QString NotFoundText(const QString& strText);
    static QString WrappedText(bool bForward);

  private:
    bool Find(const char* pszText, bool bForward);
    void Answer(const QString& strText);

    CLogEditCtrl& m_ctrl;
    int m_nSearchFlags = 0;
    std::string m_strLastSearch;
    DialogRunner m_fnRunDialog;
    Answerer m_fnAnswer;
    // An answer stands in the message pane that the next plain hit takes
    // back.
    bool m_bAnswerShown = false;
};
