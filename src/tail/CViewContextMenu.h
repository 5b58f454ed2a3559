#pragma once

#include <QObject>

#include <functional>

class QMenu;
class QPoint;
class QsciScintillaBase;

// The display's context menu: the editing commands the component offers on
// its own menu, in the program's language, and "표시 내용 저장..." after
// them. The component's menu cannot take an item of ours, so this one stands
// in for it.
class CViewContextMenu : public QObject {
    Q_OBJECT
  public:
    CViewContextMenu(QsciScintillaBase& display, std::function<void()> fnSaveShown);

    // The menu as it would open now, enabled the way the component enables
    // its own; the caller owns it.
    QMenu* Build();

  private:
    void Popup(const QPoint& pos);

    QsciScintillaBase& m_display;
    std::function<void()> m_fnSaveShown;
};
