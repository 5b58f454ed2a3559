#pragma once

#include <QBasicTimer>

#include <map>
#include <memory>

class QObject;
class QTimerEvent;

// Window timers by id: a window keeps one table and asks it, in its
// timerEvent, which of its ids fired. Setting an id that runs already restarts
// it with the new period.
class CTimerTable {
  public:
    explicit CTimerTable(QObject* pOwner) : m_pOwner(pOwner) {}

    bool SetTimer(int nIDEvent, int nElapse);
    bool KillTimer(int nIDEvent);
    bool IsActive(int nIDEvent) const;
    // Period in milliseconds of a running timer, or -1.
    int Interval(int nIDEvent) const;
    // The id whose timer sent the event, or 0 when it is not one of ours.
    int IdOf(const QTimerEvent* pEvent) const;

  private:
    struct Entry {
        QBasicTimer timer;
        int interval = 0;
    };
    QObject* m_pOwner;
    std::map<int, Entry> m_timers;
};
