#include "framework/CTimerTable.h"

#include "framework/CTickAlign.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// The one wake-up behind every table: a single-shot timer armed for the
// earliest due tick. All work runs on the GUI thread.
class CTimerScheduler {
  public:
    static CTimerScheduler& Instance()
    {
        static CTimerScheduler scheduler;
        return scheduler;
    }

    int Start(QObject* pOwner, int nPeriod)
    {
        const int nId = NewId();
        const std::int64_t nNow = Now();
        m_timers.emplace(nId, Timer{pOwner, nPeriod, CTickAlign::FirstDue(nNow, nPeriod)});
        Arm(nNow);
        return nId;
    }

    void Stop(int nId)
    {
        m_timers.erase(nId);
        if (m_timers.empty() && m_pWake != nullptr)
            m_pWake->stop();
    }

    std::uint64_t WakeUps() const { return m_nWakeUps; }

  private:
    struct Timer {
        QObject* pOwner;
        std::int64_t nPeriod;
        std::int64_t nDue;
    };

    CTimerScheduler() { m_clock.start(); }

    // Milliseconds on a clock of our own; its multiples are the common
    // moments timers drift onto.
    std::int64_t Now() const { return m_clock.elapsed(); }

    int NewId()
    {
        do {
            m_nLastId = m_nLastId <= std::numeric_limits<int>::min() + 1 ? -1 : m_nLastId - 1;
        } while (m_timers.count(m_nLastId) != 0);
        return m_nLastId;
    }

    void Arm(std::int64_t nNow)
    {
        if (m_timers.empty())
            return;
        std::int64_t nFirst = std::numeric_limits<std::int64_t>::max();
        for (const auto& [id, timer] : m_timers)
            nFirst = std::min(nFirst, timer.nDue);
        if (m_pWake == nullptr) {
            // Owned by the application, so it goes before the event loop does.
            m_pWake = new QTimer(QCoreApplication::instance());
            m_pWake->setSingleShot(true);
            m_pWake->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_pWake, &QTimer::timeout, [this] { Fire(); });
        }
        const auto nWait =
            static_cast<int>(std::clamp<std::int64_t>(nFirst - nNow, 0, std::numeric_limits<int>::max()));
        // Rearming costs a system call or two; a timer already set for the
        // same moment is left as it is.
        if (!m_pWake->isActive() || m_nArmedFor != nFirst) {
            m_nArmedFor = nFirst;
            m_pWake->start(nWait);
        }
    }

    void Fire()
    {
        ++m_nWakeUps;
        const std::int64_t nNow = Now();
        m_nArmedFor = -1;
        // Who is due is settled, and their next ticks placed, before anyone
        // runs: a handler may start, stop or delete timers, or run a modal
        // loop in which this fires again.
        std::vector<std::pair<int, QPointer<QObject>>> due;
        for (auto& [id, timer] : m_timers) {
            if (timer.nDue > nNow)
                continue;
            due.emplace_back(id, QPointer<QObject>(timer.pOwner));
            timer.nDue = CTickAlign::NextDue(timer.nDue, nNow, timer.nPeriod);
        }
        Arm(nNow);
        for (const auto& [id, pOwner] : due) {
            // Stopped by a handler that ran before it: no late tick.
            if (m_timers.count(id) == 0 || pOwner.isNull())
                continue;
            QTimerEvent event(id);
            QCoreApplication::sendEvent(pOwner.data(), &event);
        }
    }

    QElapsedTimer m_clock;
    std::unordered_map<int, Timer> m_timers;
    QPointer<QTimer> m_pWake;
    std::int64_t m_nArmedFor = -1;
    int m_nLastId = 0;
    std::uint64_t m_nWakeUps = 0;
};

} // namespace

CTimerTable::~CTimerTable()
{
    for (const auto& [id, e] : m_timers)
        CTimerScheduler::Instance().Stop(e.nTimerId);
}

bool CTimerTable::SetTimer(int nIDEvent, int nElapse)
{
    if (nIDEvent == 0 || nElapse < 0 || QCoreApplication::instance() == nullptr)
        return false;
    CTimerScheduler& scheduler = CTimerScheduler::Instance();
    auto it = m_timers.find(nIDEvent);
    if (it != m_timers.end())
        scheduler.Stop(it->second.nTimerId);
    m_timers[nIDEvent] = Entry{scheduler.Start(m_pOwner, nElapse), nElapse};
    return true;
}

bool CTimerTable::KillTimer(int nIDEvent)
{
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return false;
    CTimerScheduler::Instance().Stop(it->second.nTimerId);
    m_timers.erase(it);
    return true;
}

bool CTimerTable::IsActive(int nIDEvent) const
{
    return m_timers.count(nIDEvent) != 0;
}

int CTimerTable::Interval(int nIDEvent) const
{
    auto it = m_timers.find(nIDEvent);
    return it != m_timers.end() ? it->second.nInterval : -1;
}

std::uint64_t CTimerTable::WakeUps()
{
    return CTimerScheduler::Instance().WakeUps();
}

int CTimerTable::IdOf(const QTimerEvent* pEvent) const
{
    for (const auto& [id, e] : m_timers) {
        if (e.nTimerId == pEvent->timerId())
            return id;
    }
    return 0;
}
