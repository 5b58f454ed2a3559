#pragma once

// The poll interval as a view keeps it: the stored milliseconds as seconds in
// single precision, and back. The arithmetic is the program's own and is kept
// exactly, odd millisecond and all.
class CTailProfile {
  public:
    // The interval in seconds as the view keeps it: stored ms × 0.001 in
    // single precision.
    static constexpr float IntervalSeconds(int storedMs) { return static_cast<float>(storedMs) * 0.001f; }
    // A timer period, or the INTERVAL to store, from the kept seconds: the
    // product in double precision, truncated toward zero. It can come out a
    // millisecond below the stored value (1005 gives 1004).
    static int PeriodMs(float seconds);
};
