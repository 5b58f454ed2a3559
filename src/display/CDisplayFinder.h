#pragma once

#include <functional>
#include <string>

class CDlgFind;
class CLogEditCtrl;

// Find for a display: the find dialog (Ctrl+F), find-next (F3) and the last
// text searched for. Searching is not case-sensitive and wraps (CFindWrap).
class CDisplayFinder {
  public:
    // Runs the find dialog modally and returns its result code.
    using DialogRunner = std::function<int(CDlgFind&)>;

    explicit CDisplayFinder(CLogEditCtrl& ctrl) : m_ctrl(ctrl) {}

    // Selects the next match of the text, with the caret after it.
    bool FindNext(const char* pszText);
    bool FindLast() { return FindNext(m_strLastSearch.c_str()); }
    // Asks for the text (offering the selection, else the last text), then
    // searches.
    void OnFind();
    const std::string& GetLastSearchText() const { return m_strLastSearch; }
    void SetDialogRunner(DialogRunner fnRunner) { m_fnRunDialog = std::move(fnRunner); }

  private:
    CLogEditCtrl& m_ctrl;
    int m_nSearchFlags = 0;
    std::string m_strLastSearch;
    DialogRunner m_fnRunDialog;
};
