#include "framework/CTimerTable.h"

#include <QObject>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <map>

namespace {

class TimerOwner : public QObject {
  public:
    CTimerTable timers{this};
    std::map<int, int> ticks;

  protected:
    void timerEvent(QTimerEvent* e) override
    {
        if (int id = timers.IdOf(e))
            ++ticks[id];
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
