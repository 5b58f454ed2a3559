/*
 * Starts counts of line ends on a background thread and checks what comes back through a callback.
 * Each test writes a file, takes its identity, hands both to the counter with the offsets to count
 * up to, then blocks until enough reports have arrived. The reports are shared between the two
 * threads under one mutex.
 */
#include "TempDir.h"
#include "tail/CBackgroundLineCount.h"
#include "tail/CSystemFileAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What the counting thread reported, waited for on the test's thread.
class CReports {
  public:
    CBackgroundLineCount::Done Sink()
    {
        // The callback keeps a plain pointer to this object, so the object has to outlive every
        // report the counter can still make.
        return [this](const CBackgroundLineCount::Count& count, bool bDone, int64_t nLineEnds) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.push_back({count.nOffset, bDone, nLineEnds});
            m_changed.notify_all();
        };
    }
    struct SReport {
        int64_t nOffset;
        bool bDone;
        int64_t nLineEnds;
        bool operator==(const SReport&) const = default;
    };
    std::vector<SReport> WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Reports that came before the wait count too, since the condition is tested first. After
        // 30 seconds it returns what there is, so a missing report fails a comparison instead of
        // hanging the run.
        m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_reports.size() >= n; });
        return m_reports;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SReport> m_reports;
};

IFileAccess::SInfo Identity(const std::string& path)
{
    CSystemFileAccess file;
    IFileAccess::SInfo info;
    EXPECT_TRUE(file.Open(path, info));
    file.Close();
    return info;
}

TEST(BackgroundLineCount, CountsTheLinesBeforeEachOffsetInTheFileItWasGiven)
{
    TempDir dir;
    const std::string path = dir.file("app.log");
    std::string content;
    for (int i = 0; i < 500000; ++i)
        content += i % 3 == 0 ? "a longer line of the log\n" : "short\n";
    ASSERT_GT(content.size(), 4000000u);
    TempDir::write(path, content);
    const auto before = [&](int64_t n) { return std::count(content.begin(), content.begin() + n, '\n'); };

    CReports reports;
    CBackgroundLineCount counter;
    counter.Start(path, Identity(path), {{1, 0, 3000000}, {1, 1, 4000000}}, reports.Sink());
    EXPECT_EQ(reports.WaitFor(2), (std::vector<CReports::SReport>{{3000000, true, before(3000000)},
                                                                  {4000000, true, before(4000000)}}));

    // Another file under the name by now (rotated): not counted as the old one.
    const IFileAccess::SInfo old = Identity(path);
    ASSERT_EQ(std::rename(path.c_str(), dir.file("app.log.1").c_str()), 0);
    TempDir::write(path, content);
    CReports replaced;
    counter.Start(path, old, {{2, 0, 1000}}, replaced.Sink());
    EXPECT_EQ(replaced.WaitFor(1), (std::vector<CReports::SReport>{{1000, false, 0}}));

    // An offset past the end: the file was cut since.
    CReports cut;
    counter.Start(path, Identity(path), {{3, 0, static_cast<int64_t>(content.size()) + 10}}, cut.Sink());
    EXPECT_FALSE(cut.WaitFor(1).at(0).bDone);
}

TEST(BackgroundLineCount, AStopEndsTheCountWithoutAReport)
{
    TempDir dir;
    const std::string path = dir.file("big.log");
    // One byte per line makes the line ends before an offset equal to the offset: 10 before offset
    // 10, 67108864 before the end. The size gives Stop a good chance to land in the middle of the
    // count.
    TempDir::write(path, std::string(64 << 20, '\n'));
    CReports reports;
    {
        CBackgroundLineCount counter;
        counter.Start(path, Identity(path), {{1, 0, 64 << 20}}, reports.Sink());
        counter.Stop();
        // Started again (a full load): only the new count reports.
        counter.Start(path, Identity(path), {{2, 0, 10}}, reports.Sink());
        // The last report is the one to compare, as the first count may have finished before Stop
        // reached it.
        EXPECT_EQ(reports.WaitFor(1).back(), (CReports::SReport{10, true, 10}));
    } // going away stops it too
    const std::vector<CReports::SReport> all = reports.WaitFor(1);
    // Two reports are accepted only if the first is the full count of 67108864; a partial number
    // would mean that a stopped count had reported.
    EXPECT_TRUE(all.size() == 1 || (all.size() == 2 && all[0].nLineEnds == 64 << 20))
        << "a stopped count reports nothing it did not finish";
}

} // namespace
