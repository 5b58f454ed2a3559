#pragma once

#include <algorithm>
#include <cstdint>

// When a followed display shows what was appended to it.
//
// A line after a quiet spell is shown at once. Text that keeps coming (a
// busy log, polled up to twenty times a second, or read on in slices while
// the view catches up) is shown at a steady pace instead, at most once per
// pace: a screen of new lines is laid out and painted ten times a second
// rather than once for every read, and nobody reads lines that scroll by
// faster than that anyway. The last of them is shown at the end of the pace
// it came in, so nothing waits longer than one pace. While more lines come
// in a pace than the screen holds, the pace is the flood's, a third of a
// second.
//
// Times are milliseconds on any steady clock.
class CPaintPace {
  public:
    static constexpr std::int64_t kPaceMs = 100;
    // The pace while more lines come in one pace than the screen shows: a
    // flood nobody reads as it passes, painted three times a second instead
    // of ten (a screen of new lines is laid out for every paint, the largest
    // part of what a flood costs).
    static constexpr std::int64_t kFloodPaceMs = 333;

    explicit CPaintPace(std::int64_t nPaceMs = kPaceMs) : m_nPaceMs(nPaceMs), m_nBasePaceMs(nPaceMs) {}

    // Text was appended at nNowMs: 0 when it is to be shown now, else how
    // long it waits (the appends that come meanwhile wait with it).
    std::int64_t OnAppend(std::int64_t nNowMs);
    // How long what waits has still to wait at nNowMs (0: show it now).
    std::int64_t Remaining(std::int64_t nNowMs) const;
    // What waited was shown at nNowMs (or something else showed it: the
    // user's input, a resize); the next pace starts there.
    void OnShown(std::int64_t nNowMs);
    bool IsHolding() const { return m_bHolding; }
    std::int64_t GetPaceMs() const { return m_nPaceMs; }
    // Whether the lines of the last pace were more than a screen: the
    // paces from now on are the flood's until they are not.
    void SetFlooded(bool bFlooded)
    {
        m_nPaceMs = bFlooded ? std::max(m_nBasePaceMs, kFloodPaceMs) : m_nBasePaceMs;
    }

  private:
    std::int64_t m_nPaceMs;
    std::int64_t m_nBasePaceMs;
    bool m_bShownOnce = false;
    bool m_bHolding = false;
    std::int64_t m_nShownMs = 0;
};
