#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The texts a pane starts with when it is created from its id: every pane id
// of the status bar has one, and the pane's first width is that text's width.
class CIndicatorStrings {
  public:
    // The text for nID (UTF-8), or nothing when the id has no pane text.
    static std::optional<std::string> Find(std::uint32_t nID);

    // What the message pane shows when there is no prompt: one space.
    static std::string IdleMessage();
};
