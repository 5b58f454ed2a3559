#pragma once

#include <cstdint>

// Where the next tick of a periodic timer goes. Timers of the same period
// drift, a little per tick, onto common moments (the multiples of the period
// on one clock), so that many windows polling at the same rate wake the
// program once per period instead of once each. A tick moves by at most a
// twentieth of its period, the slack window timers have always had, and a
// timer that has reached the common moments stays on them: every tick is
// then exactly one period after the one before.
class CTickAlign {
  public:
    // The first tick of a timer started at nNow with period nPeriod.
    static std::int64_t FirstDue(std::int64_t nNow, std::int64_t nPeriod);
    // The tick after the one that was due at nDue and ran at nNow (nNow >=
    // nDue). A tick that ran more than a period late does not catch up: the
    // next comes about a period after it ran, never at once.
    static std::int64_t NextDue(std::int64_t nDue, std::int64_t nNow, std::int64_t nPeriod);
    // How far one tick may move: a twentieth of the period.
    static std::int64_t Slack(std::int64_t nPeriod) { return nPeriod / 20; }

  private:
    // nPlanned moved toward the nearest multiple of nPeriod by at most the
    // slack.
    static std::int64_t Snap(std::int64_t nPlanned, std::int64_t nPeriod);
};
