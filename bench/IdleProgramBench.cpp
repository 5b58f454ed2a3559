// The whole program left alone with 20 open files that do not change: its
// share of a core and its wake-ups per second, offscreen, in this process.
// The floors, measured first in the same run, are an empty Qt main window
// shown and left alone for as long, and the same window with a timer that
// queries the status of the 20 files at Skarvo's default interval (what any
// poller of them would do at the least). Each is measured after a settling time
// (past the 10 s after which the caret stops blinking).
//   bench_idle_program [MEASURE_SECONDS [SETTLE_SECONDS]]   (20 and 12)
// CPU is the nanoseconds on a CPU of /proc/self/task/*/schedstat and a
// wake-up is a context switch (voluntary or not) of
// /proc/self/task/*/status, both summed over the threads present at the
// start and the end of a measurement. The bench's own timer that ends a
// measurement is one wake-up of it.

#include "CLogText.h"
#include "app/CPelmoraApp.h"
#include "tail/CPelmoraView.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>

namespace {

struct STaskFigures {
    long long nNs = 0;
    long long nSwitches = 0;
};

// Per thread of this process: nanoseconds on a CPU and context switches.
std::map<int, STaskFigures> SampleTasks()
{
    std::map<int, STaskFigures> tasks;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return tasks;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string base = std::string("/proc/self/task/") + e->d_name;
        STaskFigures f;
        std::ifstream sched(base + "/schedstat");
        if (!(sched >> f.nNs))
            continue;
        std::ifstream status(base + "/status");
        std::string line;
        bool bFound = false;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                f.nSwitches += std::atoll(line.c_str() + line.find(':') + 1);
                bFound = true;
            }
        }
        if (bFound)
            tasks[std::atoi(e->d_name)] = f;
    }
    closedir(dir);
    return tasks;
}

struct SIdleFigures {
    double dCorePercent = 0;
    double dWakeupsPerSecond = 0;
    size_t nThreads = 0;
};

// Runs the event loop for settle + measure seconds and measures the last
// measure seconds.
SIdleFigures MeasureIdle(int nSettleSeconds, int nMeasureSeconds)
{
    using Clock = std::chrono::steady_clock;
    std::map<int, STaskFigures> before;
    Clock::time_point t0;
    SIdleFigures result;
    QTimer::singleShot(nSettleSeconds * 1000, [&] {
        before = SampleTasks();
        t0 = Clock::now();
        QTimer::singleShot(nMeasureSeconds * 1000, [&] {
            const auto after = SampleTasks();
            const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
            long long ns = 0;
            long long switches = 0;
            for (const auto& [tid, a] : after) {
                const auto b = before.find(tid);
                if (b == before.end() || a.nNs < b->second.nNs || a.nSwitches < b->second.nSwitches)
                    continue;
                ns += a.nNs - b->second.nNs;
                switches += a.nSwitches - b->second.nSwitches;
                ++result.nThreads;
            }
            result.dCorePercent = static_cast<double>(ns) / 1e9 / secs * 100;
            result.dWakeupsPerSecond = static_cast<double>(switches) / secs;
            QCoreApplication::quit();
        });
    });
    QApplication::exec();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const int nMeasure = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int nSettle = argc > 2 ? std::max(0, std::atoi(argv[2])) : 12;

    // A home, profile and instance socket of its own: no other Skarvo and
    // nothing of the user's takes part.
    char tmpl[] = "/tmp/skarvo-idle-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path work(tmpl);
    std::filesystem::create_directories(work / "config");
    std::filesystem::create_directories(work / "run");
    chmod((work / "run").c_str(), 0700);
    setenv("HOME", work.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QStringList paths;
    for (int i = 1; i <= 20; ++i) {
        const auto path = work / ("idle" + std::to_string(i) + ".log");
        std::ofstream(path, std::ios::binary) << CLogText::Lines(100000, static_cast<size_t>(i) * 1000);
        paths << QString::fromStdString(path.string());
    }

    QApplication app(argc, argv);
    std::printf("Idle: %d s measured after %d s alone, offscreen\n", nMeasure, nSettle);
    std::printf("  %-44s %12s %12s %8s\n", "", "% of a core", "wake-ups/s", "threads");

    SIdleFigures floor;
    {
        QMainWindow empty;
        empty.resize(800, 600);
        empty.show();
        floor = MeasureIdle(nSettle, nMeasure);
    }
    std::printf("  %-44s %12.4f %12.2f %8zu\n", "floor: an empty Qt main window", floor.dCorePercent,
                floor.dWakeupsPerSecond, floor.nThreads);

    // The floor of any poller at Skarvo's default interval: the empty window
    // and one timer that queries the status of the 20 files every 1.5 s.
    SIdleFigures poller;
    {
        QMainWindow empty;
        empty.resize(800, 600);
        empty.show();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&paths] {
            struct stat st {};
            for (const QString& path : paths)
                stat(path.toLocal8Bit().constData(), &st);
        });
        tick.start(1500);
        poller = MeasureIdle(nSettle, nMeasure);
    }
    std::printf("  %-44s %12.4f %12.2f %8zu\n", "floor: same, a 1.5 s timer stats the 20 files",
                poller.dCorePercent, poller.dWakeupsPerSecond, poller.nThreads);

    int nResult = 0;
    {
        CPelmoraApp theApp(
            [](ITailHost* pHost, CProfileStore* pProfile) { return new CPelmoraView(pHost, pProfile); });
        theApp.SetCommandLine(paths);
        if (theApp.InitInstance()) {
            const SIdleFigures skarvo = MeasureIdle(nSettle, nMeasure);
            std::printf("  %-44s %12.4f %12.2f %8zu\n", "Skarvo, 20 views of unchanged files",
                        skarvo.dCorePercent, skarvo.dWakeupsPerSecond, skarvo.nThreads);
            std::printf("  Skarvo less the floor: %.4f %% of a core, %.2f wake-ups/s (target <= 0.05 %%)\n",
                        skarvo.dCorePercent - floor.dCorePercent,
                        skarvo.dWakeupsPerSecond - floor.dWakeupsPerSecond);
            std::printf("  Skarvo / the polling window: %.2f of its CPU\n",
                        poller.dCorePercent > 0 ? skarvo.dCorePercent / poller.dCorePercent : 0.0);
            theApp.ExitInstance();
        } else {
            std::fprintf(stderr, "the program did not start\n");
            nResult = 1;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return nResult;
}
