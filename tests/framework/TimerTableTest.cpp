#include "framework/CTimerTable.h"

#include <QObject>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

class TimerOwner : public QObject {
  public:
    CTimerTable timers{this};
    std::map<int, int> ticks;
    // The shared wake-up that brought each id's last tick.
    std::map<int, std::uint64_t> lastWake;
    std::function<void(int)> onTick;

  protected:
    void timerEvent(QTimerEvent* e) override
    {
        if (int id = timers.IdOf(e)) {
            ++ticks[id];
            lastWake[id] = CTimerTable::WakeUps();
            if (onTick)
                onTick(id);
        }
    }
};

} // namespace

TEST(TimerTable, TimersFireUnderTheirOwnIds)
{
    TimerOwner owner;
    ASSERT_TRUE(owner.timers.SetTimer(2024, 10));
    ASSERT_TRUE(owner.timers.SetTimer(333, 15));
    EXPECT_EQ(owner.timers.Interval(2024), 10);
    EXPECT_EQ(owner.timers.Interval(333), 15);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner.ticks[2024] >= 3 && owner.ticks[333] >= 2; }, 5000));
    EXPECT_EQ(owner.ticks.count(0), 0u);
}

TEST(TimerTable, KillStopsOnlyThatTimerAndSetRestarts)
{
    TimerOwner owner;
    owner.timers.SetTimer(1, 5);
    owner.timers.SetTimer(2, 5);
    EXPECT_TRUE(owner.timers.KillTimer(1));
    EXPECT_FALSE(owner.timers.KillTimer(1));
    EXPECT_FALSE(owner.timers.IsActive(1));
    EXPECT_EQ(owner.timers.Interval(1), -1);
    const int before = owner.ticks[1];
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner.ticks[2] >= 5; }, 5000));
    EXPECT_EQ(owner.ticks[1], before);

    // Setting a running id again changes its period.
    owner.timers.SetTimer(2, 40);
    EXPECT_EQ(owner.timers.Interval(2), 40);
    EXPECT_TRUE(owner.timers.IsActive(2));
}

TEST(TimerTable, RejectsIdZeroAndNegativePeriods)
{
    TimerOwner owner;
    EXPECT_FALSE(owner.timers.SetTimer(0, 10));
    EXPECT_FALSE(owner.timers.SetTimer(5, -1));
    EXPECT_FALSE(owner.timers.IsActive(5));
}

TEST(TimerTable, WindowsOfOnePeriodComeToShareOneWakeUp)
{
    TimerOwner first;
    TimerOwner second;
    first.timers.SetTimer(2024, 200);
    QTest::qWait(70);
    second.timers.SetTimer(2024, 200);
    // They drift together by at most a twentieth of the period per tick.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return first.ticks[2024] > 0 && first.lastWake[2024] == second.lastWake[2024]; }, 60000));
    // Met, they stay together: each tick of one is a tick of the other.
    const int nFirst = first.ticks[2024];
    const int nSecond = second.ticks[2024];
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.ticks[2024] >= nFirst + 3; }, 10000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return second.ticks[2024] == first.ticks[2024] - nFirst + nSecond; }, 10000));
    EXPECT_EQ(first.lastWake[2024], second.lastWake[2024]);
}

TEST(TimerTable, AHandlerMayDeleteAnOwnerThatIsDueInTheSameWakeUp)
{
    // Both are due in every wake-up, in no set order; the first deletes the
    // second, which gets no tick after that.
    TimerOwner killer;
    auto victim = std::make_unique<TimerOwner>();
    int nVictimTicks = 0;
    int nAtDeath = -1;
    victim->onTick = [&](int) { ++nVictimTicks; };
    killer.onTick = [&](int) {
        if (victim) {
            victim.reset();
            nAtDeath = nVictimTicks;
        }
    };
    victim->timers.SetTimer(7, 0);
    killer.timers.SetTimer(7, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return killer.ticks[7] >= 5; }, 5000));
    EXPECT_FALSE(victim);
    EXPECT_EQ(nVictimTicks, nAtDeath);
}

TEST(TimerTable, ATimerEndsWithItsOwner)
{
    auto owner = std::make_unique<TimerOwner>();
    owner->timers.SetTimer(1, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner->ticks[1] > 0; }, 5000));
    owner.reset();
    // With no timer left the shared wake-up rests.
    QCoreApplication::processEvents();
    const std::uint64_t nWake = CTimerTable::WakeUps();
    QTest::qWait(50);
    EXPECT_EQ(CTimerTable::WakeUps(), nWake);
}
