#pragma once

#include <QString>

class QWidget;

// The mark on the tab of a window that got new text while another window
// was the active one: a dot before the file title, and a note after the
// tooltip, which is also what a screen reader reads as the tab's
// description. The window (or its active view) answers WM_GETTABMARK; a
// window that does not answer is never marked.
class CTabMark {
  public:
    // Asks the child window, then its active view.
    static bool Query(QWidget* pWnd);
    // The tab's text and tooltip with the mark, or as they are.
    static QString Text(const QString& strTitle, bool bMarked);
    static QString ToolTip(const QString& strTip, bool bMarked);

    static constexpr const char* kDot = "● ";
    static constexpr const char* kNote = "새 내용 있음";
};
