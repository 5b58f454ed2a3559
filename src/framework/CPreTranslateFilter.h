#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// Installed once on the application: offers every key press to the
// IPreTranslateMessage widgets from the focus widget outwards before anything
// else sees it. Qt first asks the focus widget with a ShortcutOverride event
// whether it wants a key that an accelerator also uses; the chain runs there
// already, so that a key it consumes never triggers an accelerator, and the
// key press that follows is not offered a second time.
class CPreTranslateFilter : public QObject {
    Q_OBJECT
  public:
    explicit CPreTranslateFilter(QObject* parent = nullptr);

    // Runs the chain for one key event aimed at target; true when consumed.
    static bool WalkPreTranslateTree(QWidget* target, QKeyEvent* event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The key already offered at its ShortcutOverride, and whether the chain
    // consumed it there.
    int m_nPendingKey = 0;
    int m_nPendingModifiers = 0;
    bool m_bPendingConsumed = false;
    bool m_bPending = false;
};
