#pragma once

#include <QString>

class QWidget;

// The marks on a window's tab. A window that got new text while another
// window was the active one: a dot before the file title, and a note after
// the tooltip. A window that stopped reading its file (중지): a note after
// the title and after the tooltip. The tooltip is also what a screen reader
// reads as the tab's description. The window (or its active view) answers
// WM_GETTABMARK; a window that does not answer is never marked.
class CTabMark {
  public:
    struct SState {
        bool bUnseen = false;
        bool bStopped = false;
    };
    // Asks the child window, then its active view.
    static SState QueryState(QWidget* pWnd);
    static bool Query(QWidget* pWnd) { return QueryState(pWnd).bUnseen; }
    // The tab's text and tooltip with the marks, or as they are.
    static QString Text(const QString& strTitle, bool bMarked)
    {
        return Text(strTitle, SState{bMarked, false});
    }
    static QString ToolTip(const QString& strTip, bool bMarked)
    {
        return ToolTip(strTip, SState{bMarked, false});
    }
    static QString Text(const QString& strTitle, const SState& state);
    static QString ToolTip(const QString& strTip, const SState& state);

    static constexpr const char* kDot = "● ";
    static constexpr const char* kNote = "새 내용 있음";
    static constexpr const char* kStopped = "중지됨";
};
