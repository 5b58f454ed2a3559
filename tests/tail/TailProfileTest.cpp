#include "tail/CTailProfile.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TailProfileInterval, PeriodsFromTheKeptSeconds)
{
    struct Case {
        int stored;
        int afterRestart;
    };
    // 1005 ms does not survive single precision: 1.005f × 1000 is just below.
    const Case cases[] = {{1005, 1004}, {1500, 1500}, {500, 500}, {10000, 10000}, {1001, 1001}, {2003, 2003}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const float seconds = CTailProfile::IntervalSeconds(c.stored);
        EXPECT_EQ(seconds, static_cast<float>(c.stored) * 0.001f);
        EXPECT_EQ(CTailProfile::PeriodMs(seconds), c.afterRestart);
    }
}

TEST(TailProfileInterval, SecondsTypedInTheDialogAreStoredTruncated)
{
    EXPECT_EQ(CTailProfile::PeriodMs(1.005f), 1004);
    EXPECT_EQ(CTailProfile::PeriodMs(1.5f), 1500);
    EXPECT_EQ(CTailProfile::PeriodMs(0.5f), 500);
    EXPECT_EQ(CTailProfile::PeriodMs(1e10f), INT32_MAX);
    EXPECT_EQ(CTailProfile::PeriodMs(-1e10f), INT32_MIN);
}

TEST(TailProfileRanges, ValuesAreHeldToTheDialogRanges)
{
    struct Case {
        int64_t stored;
        int interval;
        int bufferSize;
        int fontSize;
    };
    const Case cases[] = {
        {0, 500, 1000, 9},
        {-1, 500, 1000, 9},
        {1, 500, 1000, 1},
        {9, 500, 1000, 9},
        {500, 500, 1000, 500},
        {501, 501, 1000, 9},
        {1500, 1500, 1500, 9},
        {10000, 10000, 10000, 9},
        {10001, 10000, 10001, 9},
        {50000, 10000, 50000, 9},
        {1000000, 10000, 1000000, 9},
        {1000001, 10000, 1000000, 9},
        {4294967295, 10000, 1000000, 9}, // -1 read back as unsigned
        {INT64_MIN, 500, 1000, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(CTailProfile::ClampInterval(c.stored), c.interval);
        EXPECT_EQ(CTailProfile::ClampBufferSize(c.stored), c.bufferSize);
        EXPECT_EQ(CTailProfile::SanitizeFontSize(c.stored), c.fontSize);
    }
}

} // namespace
