/*
 * Pins down how a polling period converts between stored milliseconds and float seconds, including
 * the millisecond that can be lost on the way and the limits for huge values.
 */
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
        // Exact float equality is intended, since a differently rounded value could change the
        // truncated period checked next.
        EXPECT_EQ(seconds, static_cast<float>(c.stored) * 0.001f);
        EXPECT_EQ(CTailProfile::PeriodMs(seconds), c.afterRestart);
    }
}

TEST(TailProfileInterval, SecondsTypedInTheDialogAreStoredTruncated)
{
    // 1.005f is about 1.004999995, so the exact product 1004.999995 truncates to 1004. Rounded to
    // float first, it would become 1005.
    EXPECT_EQ(CTailProfile::PeriodMs(1.005f), 1004);
    EXPECT_EQ(CTailProfile::PeriodMs(1.5f), 1500);
    EXPECT_EQ(CTailProfile::PeriodMs(0.5f), 500);
    // 1e10 seconds is 1e13 ms, beyond 32 bits, where a plain cast would be undefined; the result
    // must stop at the nearest limit.
    EXPECT_EQ(CTailProfile::PeriodMs(1e10f), INT32_MAX);
    EXPECT_EQ(CTailProfile::PeriodMs(-1e10f), INT32_MIN);
}

} // namespace
