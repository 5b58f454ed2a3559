#pragma once

class IProfile;
class QRect;
class QWidget;

// Where the main window opens and what it remembers of where it was: the
// outer rectangle in the profile's "윈도우" entries. A window last closed
// maximized or minimized (its left edge at or beyond the screen's), one never
// stored, and one stored on a screen that is gone open at the default
// placement: three quarters of the primary screen.
class CFramePlacement {
  public:
    explicit CFramePlacement(QWidget& frame) : m_frame(frame) {}

    // Places the frame before it is first shown.
    void Restore(const IProfile* pProfile);
    // Stores the frame's outer rectangle, in whatever state it is.
    void Store(IProfile& profile) const;
    // After a move, resize or show: the stored size was the outer one, so the
    // decoration is taken off once the window manager has framed the window.
    void OnGeometryChanged();

    // Whether the rectangle meets the usable area of any screen.
    static bool IsOnSomeScreen(const QRect& rc);

  private:
    void UseDefault();

    QWidget& m_frame;
    bool m_bFitFrame = false;
};
