#pragma once

#include <cstdint>
#include <map>

class QObject;
class QTimerEvent;

// Window timers by id: a window keeps one table and asks it, in its
// timerEvent, which of its ids fired. Setting an id that runs already restarts
// it with the new period.
//
// All tables of the program share one wake-up: their timers run on one
// scheduler, and timers of the same period drift onto the same moments
// (CTickAlign), so twenty windows polling every 1.5 s wake the program once
// per 1.5 s. A timer's events come to its owner as QTimerEvents with an id of
// the table's own (negative, so never one of Qt's).
class CTimerTable {
  public:
    explicit CTimerTable(QObject* pOwner) : m_pOwner(pOwner) {}
    ~CTimerTable();
    CTimerTable(const CTimerTable&) = delete;
    CTimerTable& operator=(const CTimerTable&) = delete;

    bool SetTimer(int nIDEvent, int nElapse);
    bool KillTimer(int nIDEvent);
    bool IsActive(int nIDEvent) const;
    // Period in milliseconds of a running timer, or -1.
    int Interval(int nIDEvent) const;
    // The id whose timer sent the event, or 0 when it is not one of ours.
    int IdOf(const QTimerEvent* pEvent) const;

    // How often the shared wake-up has fired so far, in the whole program.
    static std::uint64_t WakeUps();

  private:
    struct Entry {
        int nTimerId = 0; // the scheduler's id, carried by the events
        int nInterval = 0;
    };
    QObject* m_pOwner;
    std::map<int, Entry> m_timers;
};
