#pragma once

#include <QRect>

// Lets a window take part in the frame's layout of its client area: given the
// area left over by the bars, it places what it owns and returns the rectangle
// that the MDI client gets.
class ILayoutHook {
  public:
    virtual ~ILayoutHook() = default;
    virtual QRect CalcWindowRect(const QRect& leftOver) = 0;
};
