#include "display/CPaintPace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(PaintPaceTest, AppendsAfterAQuietSpellShowAtOnceAndABusyStreamWaitsForThePace)
{
    struct SStep {
        std::int64_t nAppendMs;
        std::int64_t nWait; // what OnAppend answers
    };
    // A pace of 100 ms; what waits is shown at its time before the next step.
    const struct {
        const char* pszCase;
        std::vector<SStep> steps;
    } table[] = {
        {"the first append", {{5000, 0}}},
        {"one line a second", {{0, 0}, {1000, 0}, {2000, 0}}},
        {"exactly one pace apart", {{0, 0}, {100, 0}, {200, 0}}},
        {"twenty polls a second", {{0, 0}, {50, 50}, {120, 80}, {170, 30}, {230, 70}}},
        {"slices of a catch-up", {{0, 0}, {20, 80}, {45, 55}, {70, 30}, {99, 1}, {100, 100}}},
        {"a clock that went back", {{1000, 0}, {400, 0}}},
    };
    for (const auto& row : table) {
        CPaintPace pace;
        std::int64_t nDueMs = -1;
        for (const SStep& step : row.steps) {
            if (nDueMs >= 0 && step.nAppendMs >= nDueMs) {
                pace.OnShown(nDueMs);
                nDueMs = -1;
            }
            const std::int64_t nWait = pace.OnAppend(step.nAppendMs);
            EXPECT_EQ(nWait, step.nWait) << row.pszCase << " at " << step.nAppendMs;
            EXPECT_EQ(pace.IsHolding(), nWait > 0) << row.pszCase;
            if (nWait > 0 && nDueMs < 0)
                nDueMs = step.nAppendMs + nWait;
        }
    }
}

TEST(PaintPaceTest, AFloodIsShownAtTheLongerPaceUntilItEnds)
{
    CPaintPace pace;
    ASSERT_EQ(pace.OnAppend(0), 0);
    pace.SetFlooded(true);
    EXPECT_EQ(pace.GetPaceMs(), CPaintPace::kFloodPaceMs);
    // Within the flood's pace an append waits for its end, past the
    // ordinary pace.
    EXPECT_EQ(pace.OnAppend(150), CPaintPace::kFloodPaceMs - 150);
    pace.OnShown(CPaintPace::kFloodPaceMs);
    pace.SetFlooded(false);
    EXPECT_EQ(pace.GetPaceMs(), CPaintPace::kPaceMs);
    EXPECT_EQ(pace.OnAppend(CPaintPace::kFloodPaceMs + 30), CPaintPace::kPaceMs - 30);
    // A pace set longer than the flood's stays as it was.
    CPaintPace slow(400);
    slow.SetFlooded(true);
    EXPECT_EQ(slow.GetPaceMs(), 400);
}

TEST(PaintPaceTest, RemainingCountsDownToTheEndOfThePace)
{
    CPaintPace pace(100);
    EXPECT_EQ(pace.Remaining(0), 0);
    EXPECT_EQ(pace.OnAppend(1000), 0);
    EXPECT_EQ(pace.OnAppend(1010), 90);
    EXPECT_EQ(pace.OnAppend(1040), 60); // already waiting: the same end
    EXPECT_EQ(pace.Remaining(1099), 1);
    EXPECT_EQ(pace.Remaining(1100), 0);
    EXPECT_EQ(pace.Remaining(5000), 0);
    pace.OnShown(1100);
    EXPECT_FALSE(pace.IsHolding());
    EXPECT_EQ(pace.OnAppend(1150), 50);
}

// Appends at random times, what waits shown when its time comes: every
// append is on screen within one pace, one after a quiet spell at once, and
// two shows are never closer than the pace unless the first was at once.
TEST(PaintPaceTest, RandomStreamsShowEveryAppendWithinOnePace)
{
    std::mt19937 rng(24);
    for (int round = 0; round < 200; ++round) {
        const std::int64_t nPace = 1 + static_cast<std::int64_t>(rng() % 200);
        CPaintPace pace(nPace);
        std::int64_t now = 0;
        std::int64_t nDueMs = -1;
        std::int64_t nLastShown = -1;
        std::int64_t nOldestWaiting = -1;
        const int nAppends = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < nAppends; ++i) {
            // Bursts and quiet spells.
            now += (rng() % 4 == 0) ? static_cast<std::int64_t>(rng() % (3 * nPace + 1))
                                    : static_cast<std::int64_t>(rng() % 20);
            if (nDueMs >= 0 && now >= nDueMs) {
                EXPECT_LE(nDueMs - nOldestWaiting, nPace);
                EXPECT_GE(nDueMs - nLastShown, nPace);
                pace.OnShown(nDueMs);
                nLastShown = nDueMs;
                nDueMs = -1;
                nOldestWaiting = -1;
            }
            const bool bQuiet = nLastShown < 0 || now - nLastShown >= nPace;
            const std::int64_t nWait = pace.OnAppend(now);
            ASSERT_LE(nWait, nPace);
            if (nWait == 0) {
                EXPECT_TRUE(bQuiet) << "round " << round << " append " << i;
                nLastShown = now;
            } else {
                EXPECT_FALSE(bQuiet) << "round " << round << " append " << i;
                if (nOldestWaiting < 0)
                    nOldestWaiting = now;
                if (nDueMs < 0)
                    nDueMs = now + nWait;
                EXPECT_EQ(now + nWait, nDueMs);
            }
        }
    }
}

} // namespace
