// One poll tick on a file that did not change, against the least any tick
// must do: open, fstat and close of the same file, measured in this run.

#include "CStopwatch.h"
#include "tail/CPosixFileAccess.h"
#include "tail/CTailReader.h"
#include "tail/ILogDisplay.h"
#include "tail/ITailHost.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CQuietHost : public ITailHost {
  public:
    int IsFilterEnabled() const override { return 0; }
    std::string GetFilterText() const override { return "ERR"; }
    int GetFilterContextCount() const override { return 0; }
    void SetFileSizeText(std::string text) override { m_nReports += text.empty() ? 0 : 1; }
    long m_nReports = 0;
};

class CQuietDisplay : public ILogDisplay {
  public:
    void SetText(const char*) override { ++m_nCalls; }
    void AppendText(const char*) override { ++m_nCalls; }
    void GetSelectionRange(long& start, long& end) override
    {
        start = end = 0;
        ++m_nCalls;
    }
    void SetSelectionRange(long, long) override { ++m_nCalls; }
    void SetHighlightWords(const char*) override { ++m_nCalls; }
    long m_nCalls = 0;
};

template <typename F> double BatchSeconds(F&& body, int reps)
{
    CStopwatch sw;
    for (int r = 0; r < reps; ++r)
        body();
    return sw.Seconds() / reps;
}

} // namespace

int main()
{
    char tmpl[] = "/tmp/skarvo-bench-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    const std::string line(99, 'x');
    for (int i = 0; i < 500; ++i) {
        if (write(fd, (line + "\n").data(), 100) != 100)
            return 1;
    }
    close(fd);
    const std::string path = tmpl;

    CQuietHost host;
    CQuietDisplay display;
    CPosixFileAccess file;
    CTailReader reader(host, display, file);
    reader.SetPath(path);
    reader.AllocateBuffers(50000);
    reader.LoadTail();
    const long callsAfterLoad = display.m_nCalls;

    auto floor = [&] {
        const int f = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        fstat(f, &st);
        close(f);
    };
    auto tick = [&] { reader.PollTail(); };

    // Alternate the two in batches so that drift in the machine's load hits
    // both alike; keep each one's best batch.
    constexpr int kReps = 20000;
    double bestFloor = 1e30;
    double bestTick = 1e30;
    for (int round = 0; round < 15; ++round) {
        bestFloor = std::min(bestFloor, BatchSeconds(floor, kReps));
        bestTick = std::min(bestTick, BatchSeconds(tick, kReps));
    }
    std::remove(path.c_str());

    const bool idle = display.m_nCalls == callsAfterLoad && !reader.IsFileMissing();
    std::printf("Poll tick on an unchanged 50,000-byte file (best of 15 batches of %d)\n", kReps);
    std::printf("  open+fstat+close floor: %8.0f ns\n", bestFloor * 1e9);
    std::printf("  PollTail, no change:    %8.0f ns\n", bestTick * 1e9);
    std::printf("  ratio to floor:         %8.2f  (target <= 1.30)\n", bestTick / bestFloor);
    std::printf("  display untouched while idle: %s\n", idle ? "yes" : "NO");
    return idle ? 0 : 1;
}
