#pragma once

#include "tail/CSourceEncoding.h"

#include <QObject>

#include <functional>

class QMenu;
class QPoint;
class QsciScintillaBase;

// The display's context menu: copy and select all, in the program's
// language, the window's encoding ("인코딩": CP949, UTF-8, 자동), and
// "표시 내용 저장..." last. The display is read-only, so
// the component's editing commands have no place here; its own menu cannot
// take an item of ours, so this one stands in for it.
class CViewContextMenu : public QObject {
    Q_OBJECT
  public:
    CViewContextMenu(QsciScintillaBase& display, std::function<void()> fnSaveShown);

    // The encoding submenu: get tells the window's choice, set makes
    // another one. Without them the submenu is left out.
    void SetEncoding(std::function<ESourceEncoding()> fnGet, std::function<void(ESourceEncoding)> fnSet);

    // The menu as it would open now (copy only with a selection); the
    // caller owns it.
    QMenu* Build();

  private:
    void Popup(const QPoint& pos);

    QsciScintillaBase& m_display;
    std::function<void()> m_fnSaveShown;
    std::function<ESourceEncoding()> m_fnGetEncoding;
    std::function<void(ESourceEncoding)> m_fnSetEncoding;
};
