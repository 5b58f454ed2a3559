// The whole program following busy logs at its default settings (1.5 s
// poll, 50,000-byte read length), offscreen, in this process: a writer thread
// appends ordinary log lines (about 100 bytes) at a fixed rate for a few
// seconds into one file followed
//   - in a visible window of about 1100 x 700,
//   - in a window behind another,
//   - with the filter on ("ERROR", 1 % of the lines, two context lines).
// For each rate: the lag (from the writer's last write until the view has
// read, and shown, the file's last byte), the program's CPU seconds per MB
// followed (the writer thread's own CPU left out), and the longest stretch
// the event loop was blocked (the largest gap between two runs of a 1 ms
// timer, less its period; and the most CPU the GUI thread spent between two
// runs, which leaves out the time a loaded machine gave it no CPU at all).
// Beside them, as the baseline of the same run: the CPU per MB of reading the
// same file with bare reads of the read length. The highest rate whose lag
// stays within one poll interval is the view's sustained rate. Then single
// lines written to an idle followed file, the time until the view has read
// each (median and 95th percentile).
//   bench_busy_follow [SECONDS_PER_RATE [RATES_MB...]]   (5; 1 5 20 50)
// SKARVO_BUSY_KINDS: the kinds to run, of "visible behind filter single"
// (all); SKARVO_BUSY_PAGES=4k: ordinary pages, as the program had before it
// asked for huge ones (for the figures before).
// Prints figures; asserts nothing.

#include "CLogText.h"
#include "app/CLargePages.h"
#include "app/CPelmoraApp.h"
#include "frame/CMainFrame.h"
#include "framework/CMDIFrameWnd.h"
#include "tail/CPelmoraView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds(int who)
{
    rusage ru{};
    getrusage(who, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

enum class EKind { Visible, Behind, Filter };
const char* KindKey(EKind e)
{
    return e == EKind::Visible ? "visible" : e == EKind::Behind ? "behind" : "filter";
}
const char* KindName(EKind e)
{
    switch (e) {
    case EKind::Visible:
        return "visible window";
    case EKind::Behind:
        return "window behind another";
    case EKind::Filter:
        return "filter on (ERROR 1 %, 2 context lines)";
    }
    return "";
}

struct SRun {
    double dLagS = 0;
    double dCpuPerMb = 0;
    double dBlockedMs = 0;
    double dBusyMs = 0;
    double dMb = 0;
};

CPelmoraView* ViewOn(const std::string& path)
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* v = qobject_cast<CPelmoraView*>(w);
        if (v != nullptr && v->GetReader().GetPath() == path)
            return v;
    }
    return nullptr;
}

void WriteProfile(bool bFilter)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Trovanik(주)"),
                QStringLiteral("Skarvo"));
    s.clear();
    s.setValue(QStringLiteral("상태바/Filter check"), bFilter ? 1 : 0);
    s.setValue(QStringLiteral("상태바/Filter content"), QStringLiteral("ERROR"));
    s.setValue(QStringLiteral("상태바/Filter content count"), 2);
    s.sync();
}

// The event loop's longest stretch without a run of a 1 ms timer.
class CLoopProbe {
  public:
    CLoopProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 ns = m_clock.nsecsElapsed();
            const qint64 cpu = ThreadCpuNs();
            if (m_nLast > 0) {
                m_nMaxGap = std::max(m_nMaxGap, ns - m_nLast);
                m_nMaxCpu = std::max(m_nMaxCpu, cpu - m_nLastCpu);
            }
            m_nLast = ns;
            m_nLastCpu = cpu;
            if (m_fnCheck)
                m_fnCheck();
        });
    }
    void Start(std::function<void()> fnCheck)
    {
        m_fnCheck = std::move(fnCheck);
        m_nLast = 0;
        m_nMaxGap = 0;
        m_nMaxCpu = 0;
        m_clock.start();
        m_timer.start(1);
    }
    void Stop() { m_timer.stop(); }
    double BlockedMs() const { return std::max<double>(0, static_cast<double>(m_nMaxGap) / 1e6 - 1); }
    // The most CPU the thread spent between two runs: the work that blocked
    // the loop, without the time a loaded machine gave the thread no CPU.
    double BusyMs() const { return static_cast<double>(m_nMaxCpu) / 1e6; }
    static qint64 ThreadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

  private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nLast = 0;
    qint64 m_nMaxGap = 0;
    qint64 m_nLastCpu = 0;
    qint64 m_nMaxCpu = 0;
    std::function<void()> m_fnCheck;
};

SRun RunRate(const std::filesystem::path& work, const std::string& pool, EKind eKind, double dRateMb,
             double dSeconds, int argc, char** argv)
{
    (void)argc;
    (void)argv;
    const std::string busy = (work / "busy.log").string();
    const std::string quiet = (work / "quiet.log").string();
    std::ofstream(busy, std::ios::binary | std::ios::trunc) << "";
    std::ofstream(quiet, std::ios::binary | std::ios::trunc) << "quiet\n";
    WriteProfile(eKind == EKind::Filter);

    SRun run;
    CPelmoraApp theApp(
        [](ITailHost* pHost, CProfileStore* pProfile) { return new CPelmoraView(pHost, pProfile); });
    QStringList paths{QString::fromStdString(busy)};
    if (eKind == EKind::Behind)
        paths << QString::fromStdString(quiet);
    theApp.SetCommandLine(paths);
    if (!theApp.InitInstance())
        return run;
    if (CMainFrame* pFrame = theApp.GetMainFrame())
        pFrame->resize(1100, 760);
    CPelmoraView* pView = ViewOn(busy);
    if (pView == nullptr)
        return run;

    // The window shown and settled (its first paints, the fonts) before
    // anything is measured.
    {
        // A loop of its own: the application's quit would end the program.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
    }
    std::atomic<bool> bDone{false};
    std::atomic<int64_t> nWritten{0};
    Clock::time_point tLastWrite;
    double dWriterCpu = 0;
    const double dCpu0 = CpuSeconds(RUSAGE_SELF);
    std::thread writer([&] {
        const int fd = ::open(busy.c_str(), O_WRONLY | O_APPEND);
        const auto step = std::chrono::milliseconds(10);
        const auto nPerStep = static_cast<size_t>(dRateMb * 1048576 / 100);
        size_t at = 0;
        const Clock::time_point t0 = Clock::now();
        for (int i = 1; Clock::now() - t0 < std::chrono::duration<double>(dSeconds); ++i) {
            // Whole lines from the pool, about nPerStep bytes.
            size_t end = std::min(pool.size(), at + nPerStep);
            end = pool.find('\n', end);
            end = end == std::string::npos ? pool.size() : end + 1;
            const ssize_t n = ::write(fd, pool.data() + at, end - at);
            nWritten += n > 0 ? n : 0;
            at = end >= pool.size() ? 0 : end;
            std::this_thread::sleep_until(t0 + i * step);
        }
        tLastWrite = Clock::now();
        ::close(fd);
        dWriterCpu = CpuSeconds(RUSAGE_THREAD);
        bDone = true;
    });

    CLoopProbe probe;
    Clock::time_point tShown;
    QEventLoop loop;
    probe.Start([&] {
        if (bDone && pView->GetReader().GetReadPos() >= nWritten && !pView->IsCatchingUp()) {
            tShown = Clock::now();
            loop.quit();
        }
    });
    // Gives up 60 s after the writer would have stopped.
    QTimer::singleShot(static_cast<int>(dSeconds * 1000) + 60000, &loop, &QEventLoop::quit);
    loop.exec();
    probe.Stop();
    writer.join();
    const double dCpu = CpuSeconds(RUSAGE_SELF) - dCpu0 - dWriterCpu;
    if (tShown.time_since_epoch().count() == 0)
        std::printf(
            "  (gave up: read %lld of %lld bytes, catching up: %d, watching %d, timer %d, running %d)\n",
            static_cast<long long>(pView->GetReader().GetReadPos()), static_cast<long long>(nWritten.load()),
            pView->IsCatchingUp() ? 1 : 0, pView->IsWatchingChanges() ? 1 : 0, pView->GetTimerPeriod(),
            pView->IsRunning() ? 1 : 0);
    run.dMb = static_cast<double>(nWritten) / 1048576;
    run.dLagS = tShown.time_since_epoch().count() == 0
                    ? -1
                    : std::chrono::duration<double>(tShown - tLastWrite).count();
    run.dCpuPerMb = dCpu / run.dMb;
    run.dBlockedMs = probe.BlockedMs();
    run.dBusyMs = probe.BusyMs();
    theApp.ExitInstance();
    return run;
}

// CPU seconds per MB of reading a file with bare reads of the read length.
double BareReadCpuPerMb(const std::string& path)
{
    std::vector<char> buf(50000);
    const double c0 = CpuSeconds(RUSAGE_SELF);
    int64_t total = 0;
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ssize_t n;
        while ((n = ::read(fd, buf.data(), buf.size())) > 0)
            total += n;
        ::close(fd);
    }
    return (CpuSeconds(RUSAGE_SELF) - c0) / (static_cast<double>(total) / 1048576);
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    // As the program starts (SKARVO_BUSY_PAGES=4k leaves the pages as the
    // system gives them, for the figures before).
    if (const char* p = std::getenv("SKARVO_BUSY_PAGES"); p == nullptr || std::string(p) != "4k")
        CLargePages::EnsureAtStart(argv);
    const double dSeconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5.0;
    std::vector<double> rates;
    for (int i = 2; i < argc; ++i)
        rates.push_back(std::atof(argv[i]));
    if (rates.empty())
        rates = {1, 5, 20, 50};

    char tmpl[] = "/tmp/skarvo-busy-bench-XXXXXX";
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
    QApplication app(argc, argv);

    // One line in a hundred says ERROR: the filter shows 1 % of them.
    const std::string pool = CLogText::Lines(size_t{64} << 20, 0, 100);
    std::printf("Busy follow: default settings, %.0f s per rate, offscreen; load average at start: ",
                dSeconds);
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    std::printf("  %-36s %6s %7s %7s %9s %11s %11s\n", "", "MB/s", "MB", "lag s", "CPU s/MB", "blocked ms",
                "busy ms");
    double dBare = 0;
    // SKARVO_BUSY_KINDS picks the kinds of view ("visible behind filter").
    const char* pszKinds = std::getenv("SKARVO_BUSY_KINDS");
    const std::string kinds = pszKinds != nullptr ? pszKinds : "visible behind filter";
    for (EKind eKind : {EKind::Visible, EKind::Behind, EKind::Filter}) {
        if (kinds.find(KindKey(eKind)) == std::string::npos)
            continue;
        double dSustained = 0;
        for (double dRate : rates) {
            const SRun r = RunRate(work, pool, eKind, dRate, dSeconds, argc, argv);
            if (dBare == 0)
                dBare = BareReadCpuPerMb((work / "busy.log").string());
            std::printf("  %-36s %6.0f %7.1f %7.2f %9.4f %11.1f %11.1f\n", KindName(eKind), dRate, r.dMb,
                        r.dLagS, r.dCpuPerMb, r.dBlockedMs, r.dBusyMs);
            std::fflush(stdout);
            if (r.dLagS >= 0 && r.dLagS <= 1.5)
                dSustained = dRate;
        }
        std::printf("  %-36s sustained rate (lag within one 1.5 s interval): %.0f MB/s\n", KindName(eKind),
                    dSustained);
    }
    std::printf("  baseline: bare reads of 50,000 bytes, %.4f CPU s/MB\n", dBare);

    // Single lines written to an idle followed file, 200 ms apart.
    if (kinds.find("single") != std::string::npos || pszKinds == nullptr) {
        const std::string quiet = (work / "quiet.log").string();
        std::ofstream(quiet, std::ios::binary | std::ios::trunc) << "quiet\n";
        WriteProfile(false);
        CPelmoraApp theApp(
            [](ITailHost* pHost, CProfileStore* pProfile) { return new CPelmoraView(pHost, pProfile); });
        theApp.SetCommandLine({QString::fromStdString(quiet)});
        if (theApp.InitInstance()) {
            CPelmoraView* pView = ViewOn(quiet);
            std::vector<double> lat;
            int64_t nSize = 6;
            Clock::time_point tWrite;
            bool bWaiting = false;
            CLoopProbe probe;
            QTimer writes;
            QObject::connect(&writes, &QTimer::timeout, [&] {
                if (bWaiting || lat.size() >= 50) {
                    if (lat.size() >= 50)
                        QCoreApplication::quit();
                    return;
                }
                const std::string line = "a single line written to an idle file\n";
                std::ofstream(quiet, std::ios::binary | std::ios::app) << line;
                nSize += static_cast<int64_t>(line.size());
                tWrite = Clock::now();
                bWaiting = true;
            });
            probe.Start([&] {
                if (bWaiting && pView->GetReader().GetReadPos() >= nSize) {
                    lat.push_back(std::chrono::duration<double, std::milli>(Clock::now() - tWrite).count());
                    bWaiting = false;
                }
            });
            writes.start(200);
            const bool bWatching = pView->IsWatchingChanges();
            QApplication::exec();
            std::printf("Single lines, 50 written 200 ms apart to an idle file (%s): median %.1f ms, 95th "
                        "percentile %.1f ms, poll interval 1500 ms\n",
                        bWatching ? "notifications" : "timer poll", Percentile(lat, 0.5),
                        Percentile(lat, 0.95));
            theApp.ExitInstance();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return 0;
}
