#pragma once

#include <cstdint>

// Rules for the tail view's "SETUP" profile values: the poll interval kept
// as seconds in single precision, and the ranges the values are held to.
// A hand-edited profile can hold anything; the settings dialog only ever
// writes values inside these ranges.
class CTailProfile {
  public:
    static constexpr int kIntervalDefault = 1500; // ms
    static constexpr int kIntervalMin = 500;
    static constexpr int kIntervalMax = 10000;
    static constexpr int kBufferSizeDefault = 50000; // bytes
    static constexpr int kBufferSizeMin = 1000;
    static constexpr int kBufferSizeMax = 1000000;
    static constexpr int kFontSizeDefault = 9; // points
    static constexpr int kFontSizeMin = 1;
    static constexpr int kFontSizeMax = 500;

    // The interval in seconds as the view keeps it: stored ms × 0.001 in
    // single precision.
    static float IntervalSeconds(int storedMs);
    // A timer period, or the INTERVAL to store, from the kept seconds: the
    // product in double precision, truncated toward zero. It can come out a
    // millisecond below the stored value (1005 gives 1004).
    static int PeriodMs(float seconds);

    // Held to the ranges the settings dialog allows.
    static int ClampInterval(int64_t storedMs);
    static int ClampBufferSize(int64_t storedBytes);
    // A size outside any usable range is garbage, not a wish for the
    // nearest size: it falls back to the default.
    static int SanitizeFontSize(int64_t storedPoints);
};
