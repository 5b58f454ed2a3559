#include "framework/CTimerTable.h"

#include <QObject>
#include <QTimerEvent>

bool CTimerTable::SetTimer(int nIDEvent, int nElapse)
{
    if (nIDEvent == 0 || nElapse < 0)
        return false;
    Entry& e = m_timers[nIDEvent];
    e.interval = nElapse;
    // Coarse, as window timers are: a tick may move by a few percent, so the
    // polls of many open windows share their wake-ups and an idle program
    // wakes up a third as often.
    e.timer.start(nElapse, Qt::CoarseTimer, m_pOwner);
    return e.timer.isActive();
}

bool CTimerTable::KillTimer(int nIDEvent)
{
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return false;
    it->second.timer.stop();
    m_timers.erase(it);
    return true;
}

bool CTimerTable::IsActive(int nIDEvent) const
{
    auto it = m_timers.find(nIDEvent);
    return it != m_timers.end() && it->second.timer.isActive();
}

int CTimerTable::Interval(int nIDEvent) const
{
    auto it = m_timers.find(nIDEvent);
    return it != m_timers.end() && it->second.timer.isActive() ? it->second.interval : -1;
}

int CTimerTable::IdOf(const QTimerEvent* pEvent) const
{
    for (const auto& [id, e] : m_timers) {
        if (e.timer.timerId() == pEvent->timerId())
            return id;
    }
    return 0;
}
