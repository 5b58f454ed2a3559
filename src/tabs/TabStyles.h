#pragma once

// Style bits of the tab strip. The strip keeps them as one number, the way a
// tab control's window style reads, so that the main frame can ask for hot
// tracking and the layout can tell where the row of tabs sits.
constexpr unsigned WS_CHILD = 0x40000000u;
constexpr unsigned WS_VISIBLE = 0x10000000u;

constexpr unsigned TCS_BOTTOM = 0x0002u;
constexpr unsigned TCS_RIGHT = 0x0002u; // with TCS_VERTICAL: tabs on the right
constexpr unsigned TCS_HOTTRACK = 0x0040u;
constexpr unsigned TCS_VERTICAL = 0x0080u;
constexpr unsigned TCS_BUTTONS = 0x0100u;
constexpr unsigned TCS_FOCUSNEVER = 0x8000u;
