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

    // Whether each lock key is on; nothing where the platform does not say.
    struct LockKeys {
        std::optional<bool> bCaps;
        std::optional<bool> bNum;
        std::optional<bool> bScroll;
        bool operator==(const LockKeys&) const = default;
    };

    // Whether nID is one of the three lock-key indicators.
    static bool IsLockIndicator(std::uint32_t nID);
    // What the indicator pane nID shows: its text while its key is known to
    // be on, nothing while it is off or its state is unknown. Nothing for
    // any other id.
    static std::string LockIndicatorText(std::uint32_t nID, const LockKeys& keys);
};
