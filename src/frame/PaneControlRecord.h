#pragma once

#include <cstdint>

// One widget hosted in a pane. The widget is only named here: the bar that
// owns the record knows what the handle stands for and whether it still lives.
struct PaneControlRecord {
    const void* hWnd = nullptr;
    std::uint32_t nID = 0;     // id of the hosting pane, not its position
    bool bAutoDestroy = false; // destroy the widget when the bar goes away
};
