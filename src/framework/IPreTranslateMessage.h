#pragma once

class QKeyEvent;

// A widget that wants to see key presses before they are dispatched: the
// framework walks from the focus widget up through its parents and offers each
// key press to every widget that implements this, innermost first. Returning
// true consumes the key: no later widget, no accelerator and not the target
// itself sees it. The frame's accelerators (QAction shortcuts) come after the
// whole chain. The event is always of type QEvent::KeyPress.
class IPreTranslateMessage {
  public:
    virtual ~IPreTranslateMessage() = default;
    virtual bool PreTranslateMessage(QKeyEvent* event) = 0;
};
