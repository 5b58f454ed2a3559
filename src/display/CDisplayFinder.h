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
    // Asked when a search found nothing in the whole text held: it may go
    // on into the file before that text (true: it does so and answers
    // itself, later).
    using FileSearcher = std::function<bool(const std::string& strText, bool bMatchCase)>;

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
    void SetFileSearcher(FileSearcher fnSearch) { m_fnSearchFile = std::move(fnSearch); }
    // After the text a search in the file found was put above the text
    // held: selects the last match of the last search that ends by nEnd
    // (the end of what was put there), as a hit of the search itself.
    bool SelectLastMatchBefore(long nEnd);
    // The search that went on into the file found nothing there either.
    void TellNotFound() { Answer(NotFoundText(QString::fromStdString(m_strFileSearch))); }

    // The answers, as the message pane shows them.
    static QString NotFoundText(const QString& strText);
    static QString WrappedText(bool bForward);

  private:
    bool Find(const char* pszText, bool bForward);
    // Selects [nPos, nEnd) as a search's hit, with the caret after it.
    void SelectHit(long nPos, long nEnd);
    void Answer(const QString& strText);

    CLogEditCtrl& m_ctrl;
    int m_nSearchFlags = 0;
    std::string m_strLastSearch;
    DialogRunner m_fnRunDialog;
    Answerer m_fnAnswer;
    FileSearcher m_fnSearchFile;
    // The text of the search that went on into the file.
    std::string m_strFileSearch;
    // An answer stands in the message pane that the next plain hit takes
    // back.
    bool m_bAnswerShown = false;
};
