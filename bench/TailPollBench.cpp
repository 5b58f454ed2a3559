// One poll tick on a file that did not change, against the least any tick
// must do: a status query of its path, measured in this run; and the tick
// on a file that changed within the last second, which has to open it,
// against open, fstat and close.
// The same for a window on a family of files (a pattern), whose ticks look
// at the folder only every few seconds, and what one such look costs.

#include "CStopwatch.h"
#include "tail/CFileFamily.h"
#include "tail/CPosixFileAccess.h"
#include "tail/CTailReader.h"
#include "tail/ILogDisplay.h"
#include "tail/ITailHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    void PrependText(const char*) override { ++m_nCalls; }
    long long GetTextLength() override { return 0; }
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
    // Left alone for a second, as an idle log is: its change time has
    // settled, and a tick can tell it unchanged without opening it.
    usleep(1100 * 1000);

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
    auto statFloor = [&] {
        struct stat st;
        stat(path.c_str(), &st);
    };
    // The same file read by a reader that never trusts a status alone, as
    // for a file changed less than a second ago.
    CQuietDisplay recentDisplay;
    CPosixFileAccess recentFile(INT64_MAX);
    CTailReader recent(host, recentDisplay, recentFile);
    recent.SetPath(path);
    recent.AllocateBuffers(50000);
    recent.LoadTail();
    auto recentTick = [&] { recent.PollTail(); };

    // Alternate the two in batches so that drift in the machine's load hits
    // both alike; keep each one's best batch.
    constexpr int kReps = 20000;
    double bestFloor = 1e30;
    double bestTick = 1e30;
    double bestStatFloor = 1e30;
    double bestRecentTick = 1e30;
    for (int round = 0; round < 15; ++round) {
        bestFloor = std::min(bestFloor, BatchSeconds(floor, kReps));
        bestTick = std::min(bestTick, BatchSeconds(tick, kReps));
        bestStatFloor = std::min(bestStatFloor, BatchSeconds(statFloor, kReps));
        bestRecentTick = std::min(bestRecentTick, BatchSeconds(recentTick, kReps));
    }
    const bool idle = display.m_nCalls == callsAfterLoad && !reader.IsFileMissing();

    // A tick that finds one new 100-byte line, against the least such a tick
    // must do: the same write, then open, fstat, one read of the line and
    // close. The writer's descriptor stays open, as a logging program's does.
    const int writer = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (writer < 0) {
        std::perror("open");
        return 1;
    }
    const std::string grow = line + "\n";
    char readBack[128];
    off_t readerEnd = static_cast<off_t>(reader.GetReadPos());
    auto growFloor = [&] {
        if (write(writer, grow.data(), grow.size()) != static_cast<ssize_t>(grow.size()))
            std::abort();
        const int f = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        fstat(f, &st);
        if (pread(f, readBack, grow.size(), readerEnd) != static_cast<ssize_t>(grow.size()))
            std::abort();
        readerEnd += static_cast<off_t>(grow.size());
        close(f);
    };
    auto growTick = [&] {
        if (write(writer, grow.data(), grow.size()) != static_cast<ssize_t>(grow.size()))
            std::abort();
        reader.PollTail();
    };
    constexpr int kGrowReps = 2000;
    double bestGrowFloor = 1e30;
    double bestGrowTick = 1e30;
    const int64_t growStart = reader.GetReadPos();
    for (int round = 0; round < 15; ++round) {
        // The floor writes too, so the reader first catches up with it.
        reader.PollTail();
        bestGrowFloor = std::min(bestGrowFloor, BatchSeconds(growFloor, kGrowReps));
        reader.PollTail();
        readerEnd = static_cast<off_t>(reader.GetReadPos());
        bestGrowTick = std::min(bestGrowTick, BatchSeconds(growTick, kGrowReps));
    }
    close(writer);

    // A window on a family: the newest of 100 dated files in a folder that
    // holds 100 other files too. Between two looks at the folder its idle
    // tick is the plain one.
    char folderTmpl[] = "/tmp/skarvo-bench-family-XXXXXX";
    if (mkdtemp(folderTmpl) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = folderTmpl;
    std::vector<std::string> made;
    for (int i = 0; i < 100; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/app-2026%04d.log", i);
        made.push_back(folder + name);
        std::snprintf(name, sizeof name, "/other-%03d.txt", i);
        made.push_back(folder + name);
    }
    for (const std::string& each : made) {
        const int f = open(each.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (f < 0 || write(f, (line + "\n").data(), 100) != 100)
            return 1;
        close(f);
    }
    // The newest by time: the last dated one, written last.
    const std::string newest = made[made.size() - 2];
    usleep(1100 * 1000);
    CQuietDisplay familyDisplay;
    CPosixFileAccess familyFile;
    CTailReader family(host, familyDisplay, familyFile);
    family.SetPath(folder + "/app-*.log");
    family.AllocateBuffers(50000);
    family.LoadTail();
    const long familyCallsAfterLoad = familyDisplay.m_nCalls;
    auto familyFloor = [&] {
        const int f = open(newest.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        fstat(f, &st);
        close(f);
    };
    auto familyTick = [&] { family.PollTail(); };
    const CFileFamily look(folder + "/app-*.log");
    auto familyLook = [&] {
        if (look.FindNewest(familyFile) != newest)
            std::abort();
    };
    double bestFamilyFloor = 1e30;
    double bestFamilyTick = 1e30;
    double bestLook = 1e30;
    for (int round = 0; round < 15; ++round) {
        bestFamilyFloor = std::min(bestFamilyFloor, BatchSeconds(familyFloor, kReps));
        bestFamilyTick = std::min(bestFamilyTick, BatchSeconds(familyTick, kReps));
        bestLook = std::min(bestLook, BatchSeconds(familyLook, 200));
    }
    const bool familyIdle =
        familyDisplay.m_nCalls == familyCallsAfterLoad && family.GetFollowedPath() == newest;
    for (const std::string& each : made)
        std::remove(each.c_str());
    rmdir(folder.c_str());

    const bool grewAll =
        reader.GetReadPos() == growStart + 15 * 2 * kGrowReps * static_cast<int64_t>(grow.size());
    std::remove(path.c_str());

    std::printf("Poll tick on an unchanged 50,000-byte file (best of 15 batches of %d)\n", kReps);
    std::printf("  stat floor:             %8.0f ns\n", bestStatFloor * 1e9);
    std::printf("  open+fstat+close floor: %8.0f ns\n", bestFloor * 1e9);
    std::printf("  PollTail, no change:    %8.0f ns  ratio to stat %.2f, to open+fstat+close %.2f\n",
                bestTick * 1e9, bestTick / bestStatFloor, bestTick / bestFloor);
    std::printf(
        "  same, file changed within the last second (opened): %8.0f ns  ratio to open+fstat+close %.2f\n",
        bestRecentTick * 1e9, bestRecentTick / bestFloor);
    std::printf("  display untouched while idle: %s\n", idle ? "yes" : "NO");
    std::printf("Poll tick that finds one new 100-byte line (best of 15 batches of %d)\n", kGrowReps);
    std::printf("  write+open+fstat+pread+close floor: %8.0f ns\n", bestGrowFloor * 1e9);
    std::printf("  write+PollTail:                     %8.0f ns\n", bestGrowTick * 1e9);
    std::printf("  ratio to floor:                     %8.2f\n", bestGrowTick / bestGrowFloor);
    std::printf("  every line read: %s\n", grewAll ? "yes" : "NO");
    std::printf(
        "Poll tick of a window on app-*.log, newest of 100 among 200 files (best of 15 batches of %d)\n",
        kReps);
    std::printf("  open+fstat+close floor: %8.0f ns\n", bestFamilyFloor * 1e9);
    std::printf("  PollTail, no change:    %8.0f ns\n", bestFamilyTick * 1e9);
    std::printf("  ratio to floor:         %8.2f  (the single file's above: %.2f)\n",
                bestFamilyTick / bestFamilyFloor, bestTick / bestFloor);
    std::printf("  one look at the folder: %8.0f ns, once every %lld ms: %.4f %% of a core\n", bestLook * 1e9,
                static_cast<long long>(CFileFamily::kRescanMs),
                bestLook * 100.0 * 1000.0 / CFileFamily::kRescanMs);
    std::printf("  display untouched while idle: %s\n", familyIdle ? "yes" : "NO");
    return idle && grewAll && familyIdle ? 0 : 1;
}
