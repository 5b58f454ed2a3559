#pragma once

// Rectangle in the coordinates of the frame's client area; right and bottom
// are exclusive.
struct TabRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsInverted() const { return bottom < top || right < left; }
    bool operator==(const TabRect&) const = default;
};
