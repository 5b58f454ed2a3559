/*
 * Measures from one stored steady-clock start, so changes to the system time cannot skew it.
 */
#pragma once

#include <chrono>

// Wall-clock seconds since construction or the last Restart.
class CStopwatch {
  public:
    CStopwatch() : m_start(std::chrono::steady_clock::now()) {}
    void Restart() { m_start = std::chrono::steady_clock::now(); }
    // Reading leaves the start alone, so repeated calls give running totals, not laps.
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

  private:
    std::chrono::steady_clock::time_point m_start;
};
