#pragma once

#include <QObject>

#include <functional>

class QMenu;
class QPoint;
class QsciScintillaBase;

// The display's context menu: copy and select all, in the program's
// language, and "표시 내용 저장..." after them. The display is read-only, so
// the component's editing commands have no place here; its own menu cannot
// take an item of ours, so this one stands in for it.
class CViewContextMenu : public QObject {
    Q_OBJECT
  public:
    CViewContextMenu(QsciScintillaBase& display, std::function<void()> fnSaveShown);

    // The menu as it would open now (copy only with a selection); the
    // caller owns it.
    QMenu* Build();

  private:
    void Popup(const QPoint& pos);

    QsciScintillaBase& m_display;
    std::function<void()> m_fnSaveShown;
};
