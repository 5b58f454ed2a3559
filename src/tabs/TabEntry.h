#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// What the strip knows about one tab: the text it was last given, the class
// of its window when the tab was made, and the window itself (not owned; the
// guard turns null when the window goes away).
struct TabEntry {
    QString m_strText;
    QString m_strClassName;
    QPointer<QWidget> m_pWnd;
};
