#pragma once

// Rectangle in the bar's client coordinates; right and bottom are exclusive.
struct PaneRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PaneRect&) const = default;
};
