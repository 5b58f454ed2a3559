#pragma once

#include <cstdint>
#include <string>

// Pane style bits, the values the stored layouts and callers use.
inline constexpr std::uint32_t SBPS_NORMAL = 0x00000000;
inline constexpr std::uint32_t SBPS_NOBORDERS = 0x00000100;
inline constexpr std::uint32_t SBPS_POPOUT = 0x00000200;
inline constexpr std::uint32_t SBPS_DISABLED =
    0x04000000; // the pane draws no text; hosted widgets are disabled
inline constexpr std::uint32_t SBPS_STRETCH = 0x08000000; // takes the free width of the bar

// A pane's full description, read and written in one step.
struct PaneRecord {
    std::uint32_t nID = 0;
    std::int32_t cxText = 0;  // width of the text area in pixels
    std::uint32_t nStyle = 0; // SBPS_* bits
    std::uint32_t nFlags = 0; // carried along with the record, never applied to the pane
    std::string strText;      // UTF-8

    bool operator==(const PaneRecord&) const = default;
};
