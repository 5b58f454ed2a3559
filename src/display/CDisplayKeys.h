#pragma once

class QKeyEvent;

// The keys a display handles itself, ahead of the component: Ctrl+C copy,
// Ctrl+F find, F2 previous bookmark, F3 find next, Shift+F3 find previous,
// F4 next bookmark. Ctrl+C and Ctrl+F go by physical key too, so a non-Latin layout
// or an input method does not take them away.
class CDisplayKeys {
  public:
    enum class EAction { None, Copy, Find, PrevBookmark, FindNext, FindPrevious, NextBookmark };
    static EAction Classify(const QKeyEvent* pEvent);
};
