/*
 * Checks the counting of line feeds, first in memory against std::count, then over a byte range of
 * an open file read in chunks. The file count adds to a running total, tells a callback how far it
 * has come, and ends as done, cancelled or failed. Fixed seeds repeat the same random data on each
 * run.
 */
#include "HistoryFixture.h"
#include "tail/CLineCounter.h"

#include <algorithm>
#include <random>

namespace {

class LineCounterTest : public HistoryFixture {};

TEST(LineCounter, CountsEveryLineFeedAtAnyLengthAndAlignment)
{
    std::mt19937 rng(42);
    std::string bytes(70000, 'a');
    for (char& c : bytes)
        c = rng() % 5 == 0 ? '\n' : static_cast<char>(rng());
    for (int round = 0; round < 2000; ++round) {
        const size_t at = rng() % 64;
        // The first 1000 rounds take lengths from 0 to 199, the others range up to nearly the
        // whole buffer. The remainder keeps at + n below bytes.size().
        const size_t n = round < 1000 ? rng() % 200 : rng() % (bytes.size() - at);
        ASSERT_EQ(CLineCounter::CountInBuffer(bytes.data() + at, n),
                  static_cast<size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + n), '\n')))
            << "at " << at << ", " << n << " bytes";
    }
    // Only line feeds: far more than a byte's count in every lane.
    const std::string lines(1000003, '\n');
    EXPECT_EQ(CLineCounter::CountInBuffer(lines.data(), lines.size()), lines.size());
}

TEST_F(LineCounterTest, CountsAPartOfTheFileInChunksReportingEach)
{
    std::mt19937 rng(7);
    std::string content(300000, 'x');
    for (char& c : content)
        c = rng() % 40 == 0 ? '\n' : 'x';
    Open(content);
    for (int round = 0; round < 50; ++round) {
        const auto nFrom = static_cast<int64_t>(rng() % content.size());
        // The + 1 lets nEnd equal nFrom, an empty range, or reach the end of the content.
        const auto nEnd =
            nFrom + static_cast<int64_t>(rng() % (content.size() - static_cast<size_t>(nFrom) + 1));
        const size_t nChunk = 1 + rng() % 70000;
        std::vector<int64_t> done;
        int64_t nCount = 5; // added to
        const CScanControl control(nullptr, [&](int64_t nDone, int64_t nTotal) {
            EXPECT_EQ(nTotal, nEnd - nFrom);
            done.push_back(nDone);
        });
        ASSERT_EQ(CLineCounter::CountInFile(m_file, nFrom, nEnd, nCount, control, nChunk), EScanResult::Done);
        EXPECT_EQ(nCount, 5 + std::count(content.begin() + nFrom, content.begin() + nEnd, '\n'));
        // Rounded up, since a last short chunk is reported too: 100 bytes in chunks of 30 give
        // (100 + 29) / 30 = 4 reports. An empty range gives none.
        EXPECT_EQ(done.size(), static_cast<size_t>((nEnd - nFrom + static_cast<int64_t>(nChunk) - 1) /
                                                   static_cast<int64_t>(nChunk)));
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
        if (!done.empty()) {
            EXPECT_EQ(done.back(), nEnd - nFrom);
        }
    }
}

TEST_F(LineCounterTest, AStopOrAReadThatFailsEndsTheCount)
{
    Open(std::string(100000, '\n'));
    std::atomic<bool> stop{false};
    int64_t nCount = 0;
    // Raised after the first chunk: that chunk's lines are counted.
    const CScanControl control(&stop, [&](int64_t, int64_t) { stop = true; });
    EXPECT_EQ(CLineCounter::CountInFile(m_file, 0, 100000, nCount, control, 4096), EScanResult::Cancelled);
    EXPECT_EQ(nCount, 4096);

    nCount = 0;
    EXPECT_EQ(CLineCounter::CountInFile(m_file, 0, 200000, nCount, {}), EScanResult::Failed)
        << "the file ends before the count does";
    // The file does hold these 100000 bytes, so here the failure comes from the read and not from
    // the length.
    m_file.m_fault = CFaultyFileAccess::EFault::Read;
    EXPECT_EQ(CLineCounter::CountInFile(m_file, 0, 100000, nCount, {}), EScanResult::Failed);
}

} // namespace
