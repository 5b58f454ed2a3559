#include "framework/CTickAlign.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// Ticks of one timer run at their due moments, each a little late.
struct Run {
    std::int64_t nPeriod;
    std::int64_t nStart;
    std::int64_t nMaxLate;
};

} // namespace

TEST(TickAlign, EveryTickStaysWithinTheSlackAndTimersOfAPeriodMeet)
{
    std::mt19937_64 random(20261217);
    for (int nRun = 0; nRun < 2000; ++nRun) {
        const std::int64_t nPeriod = std::uniform_int_distribution<std::int64_t>(20, 60000)(random);
        const std::int64_t nSlack = CTickAlign::Slack(nPeriod);
        const std::int64_t nStartA = std::uniform_int_distribution<std::int64_t>(0, 10'000'000)(random);
        const std::int64_t nStartB =
            nStartA + std::uniform_int_distribution<std::int64_t>(0, 3 * nPeriod)(random);
        SCOPED_TRACE("period " + std::to_string(nPeriod) + " start " + std::to_string(nStartA));

        // Run on time, the two timers end up on the same moments: on the
        // multiples of the period, one period apart.
        std::int64_t nDueA = CTickAlign::FirstDue(nStartA, nPeriod);
        std::int64_t nDueB = CTickAlign::FirstDue(nStartB, nPeriod);
        EXPECT_LE(std::abs(nDueA - (nStartA + nPeriod)), nSlack);
        EXPECT_LE(std::abs(nDueB - (nStartB + nPeriod)), nSlack);
        // Half a period at most to make up, a slack per tick.
        const int nTicksToMeet = static_cast<int>(nPeriod / 2 / std::max<std::int64_t>(nSlack, 1)) + 2;
        for (int nTick = 0; nTick < nTicksToMeet + 3 * 4; ++nTick) {
            const std::int64_t nNextA = CTickAlign::NextDue(nDueA, nDueA, nPeriod);
            EXPECT_GE(nNextA - nDueA, nPeriod - nSlack);
            EXPECT_LE(nNextA - nDueA, nPeriod + nSlack);
            nDueA = nNextA;
            // B ticks at each of its moments before A's next.
            while (nDueB < nDueA)
                nDueB = CTickAlign::NextDue(nDueB, nDueB, nPeriod);
            if (nTick >= nTicksToMeet) {
                ASSERT_EQ(nDueA % nPeriod, 0);
                ASSERT_EQ(nDueA, nDueB);
            }
        }
    }
}

TEST(TickAlign, ALateTickDoesNotCatchUp)
{
    struct Case {
        std::int64_t nPeriod, nDue, nLate;
    };
    const Case cases[] = {
        {1500, 3000, 0},       {1500, 3000, 75},     {1500, 3000, 76},
        {1500, 3000, 1400},    {1500, 3000, 9000},   {1000, 7000, 999},
        {1500, 3000 + 40, 30}, {100, 100 * 77, 250}, {20, 40, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nPeriod) + " late " + std::to_string(c.nLate));
        const std::int64_t nRan = c.nDue + c.nLate;
        const std::int64_t nNext = CTickAlign::NextDue(c.nDue, nRan, c.nPeriod);
        const std::int64_t nSlack = CTickAlign::Slack(c.nPeriod);
        // Never sooner than a period less twice the slack after it ran (late
        // within the slack, moved by the slack), never later than a period
        // and a slack.
        EXPECT_GE(nNext - nRan, c.nPeriod - 2 * nSlack);
        EXPECT_LE(nNext - nRan, c.nPeriod + nSlack);
    }
}

TEST(TickAlign, PeriodZeroTicksAtOnce)
{
    EXPECT_EQ(CTickAlign::FirstDue(1234, 0), 1234);
    EXPECT_EQ(CTickAlign::NextDue(1234, 1240, 0), 1240);
}
