#pragma once

#include "framework/CCmdTarget.h"
#include "framework/IPreTranslateMessage.h"

#include <QLineEdit>

class QKeyEvent;

// Frameless edit for a status-bar pane. It does Ctrl+Z, Ctrl+X, Ctrl+C and
// Ctrl+V itself, once per key press, and keeps them from the frame's
// accelerators: the frame's Copy copies the log display's selection, and
// letting Ctrl+C go on to it would overwrite what the user just copied from
// the edit. The keys are known by their position on the keyboard, so they
// work the same whatever layout or input method is active.
//
// The frame's other clipboard keys (Ctrl+Insert, Shift+Insert, Shift+Delete)
// come back here as the copy, paste and cut commands: the frame offers a
// command to the widget with the keyboard focus first.
class CPaneEdit : public QLineEdit, public IPreTranslateMessage, public CCmdTarget {
    Q_OBJECT
  public:
    enum class ClipboardKey { None, Undo, Cut, Copy, Paste };

    explicit CPaneEdit(QWidget* parent = nullptr);

    // Without horizontal auto-scroll the edit takes only as much text as
    // its visible width shows: typing or pasting beyond it is refused.
    // On by default, as in any line edit.
    void SetAutoHScroll(bool bAutoHScroll);
    bool GetAutoHScroll() const { return m_bAutoHScroll; }
    // Whether strText would fit the visible width.
    bool FitsVisibleWidth(const QString& strText) const;
    // The narrowest width at which strText fits the visible width.
    int WidthForText(const QString& strText) const;

    // Which of the four keys this event is: Ctrl held (Alt and Meta not),
    // the key found by its native scan code where the platform reports one,
    // by its Qt key code otherwise.
    static ClipboardKey ClassifyKey(const QKeyEvent& event);

    // The key chain offers keys here before the frame's accelerators: the
    // four clipboard keys are done and consumed.
    bool PreTranslateMessage(QKeyEvent* event) override;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Ctrl+Insert, Shift+Insert and Shift+Delete: the frame's accelerators,
    // which this edit leaves alone.
    static bool IsFrameClipboardKey(const QKeyEvent& event);
    void Perform(ClipboardKey key);

    bool m_bAutoHScroll = true;
};
