// Scrolling back in a visible view, on logs made in /tmp (and removed at the
// end), each figure beside a tool doing the same reading in this run, the
// files in the page cache for both:
// - one earlier block put above the screen of a view on a 1 GiB log;
// - Ctrl+Home through 200 MiB (read, decoded, put above in one insert),
//   against `cat > /dev/null` of the same bytes;
// - the filtered scroll-back through the 1 GiB log to its start, 0.01 % of
//   the lines matching, step by step as the user scrolls, against `grep -F`;
// - the memory of a view that scrolled back 200 MiB under a bound of 128 MB.
// Usage: bench_scroll_back [MiB]  (1024 by default). Run it as the program
// runs itself where the system gives huge pages on request:
// GLIBC_TUNABLES=glibc.malloc.hugetlb=1 bench_scroll_back

#include "CHistoryLog.h"
#include "CProcessStats.h"
#include "CStopwatch.h"
#include "CToolRun.h"
#include "display/CLogEditCtrl.h"
#include "tail/CCp949Decoder.h"
#include "tail/CPosixFileAccess.h"
#include "tail/CTailReader.h"
#include "tail/ITailHost.h"

#include <QApplication>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char* const kFilterText = "FATAL";

class CBenchHost : public ITailHost {
  public:
    bool m_bFilter = false;
    int IsFilterEnabled() const override { return m_bFilter ? 1 : 0; }
    std::string GetFilterText() const override { return kFilterText; }
    int GetFilterContextCount() const override { return 0; }
    void SetFileSizeText(std::string) override {}
};

// A view as the program shows one: a display in a shown window, the reader
// on the file, the text bound in MB.
struct SView {
    explicit SView(const std::string& path, bool bFilter, int nBoundMb = 256)
    {
        parent.resize(1000, 700);
        ctrl.Create(&parent, QRect(0, 0, 1000, 700));
        parent.show();
        host.m_bFilter = bFilter;
        ctrl.SetTextBound(static_cast<std::size_t>(nBoundMb) << 20);
        reader.SetTextBound(static_cast<int64_t>(nBoundMb) << 20);
        QObject::connect(&ctrl, &CLogEditCtrl::textStartDropped,
                         [this](long long) { reader.OnDisplayStartDropped(); });
        reader.SetPath(path);
        reader.AllocateBuffers(50000);
        reader.LoadTail();
        Paint();
    }
    void Paint()
    {
        QApplication::processEvents();
        (void)ctrl.viewport()->grab();
    }
    // The user at the top of what is held asks for the text before it:
    // the read (on its thread in the program), putting it above, the paint.
    CTailReader::EHistory Step()
    {
        ctrl.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0ul);
        CHistoryRead::SRequest request;
        CTailReader::EHistory e =
            reader.MakeHistoryRequest(false, static_cast<std::size_t>(ctrl.LinesOnScreen()), request);
        if (e != CTailReader::EHistory::Started)
            return e;
        CStopwatch sw;
        CHistoryRead::SResult result;
        CPosixFileAccess own;
        CHistoryRead::Run(own, request, result);
        dReadSec += sw.Seconds();
        sw.Restart();
        e = reader.ApplyHistory(result);
        dApplySec += sw.Seconds();
        sw.Restart();
        Paint();
        dPaintSec += sw.Seconds();
        return e;
    }
    double dReadSec = 0;
    double dApplySec = 0;
    double dPaintSec = 0;
    std::string Text()
    {
        const long n = ctrl.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        std::string s(static_cast<std::size_t>(n) + 1, '\0');
        ctrl.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(n + 1), s.data());
        s.resize(static_cast<std::size_t>(n));
        return s;
    }

    QWidget parent;
    CLogEditCtrl ctrl;
    CBenchHost host;
    CPosixFileAccess file;
    CTailReader reader{host, ctrl, file};
};

bool MakeLog(char* path, std::size_t nMiB, int64_t& nSize)
{
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    std::size_t nLine = 0;
    nSize = 0;
    for (std::size_t mb = 0; mb < nMiB; ++mb) {
        const std::string chunk = CHistoryLog::Megabyte(nLine, kFilterText);
        if (write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) {
            close(fd);
            return false;
        }
        nSize += static_cast<int64_t>(chunk.size());
    }
    close(fd);
    return true;
}

void Row(const char* what, double ours, double baseline, const char* baselineName, const char* goal)
{
    std::printf("%-48s %9.3f s %9.3f s %-20s %6.2f  %s\n", what, ours, baseline, baselineName,
                ours / baseline, goal);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t nMiB = argc > 1 ? static_cast<std::size_t>(std::atol(argv[1])) : 1024;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    char bigPath[] = "/tmp/skarvo-scroll-XXXXXX";
    char smallPath[] = "/tmp/skarvo-scroll200-XXXXXX";
    int64_t nBig = 0;
    int64_t nSmall = 0;
    if (!MakeLog(bigPath, nMiB, nBig) || !MakeLog(smallPath, std::min<std::size_t>(200, nMiB), nSmall)) {
        std::perror("write");
        return 1;
    }
    std::string out;
    RunTool({"cat", bigPath}, out);
    std::printf("%s: %.1f MB; %s: %.1f MB\n\n", bigPath, static_cast<double>(nBig) / 1e6, smallPath,
                static_cast<double>(nSmall) / 1e6);
    std::printf("%-48s %11s %11s %-20s %6s  %s\n", "figure", "ours", "baseline", "", "ratio", "goal");
    bool bRight = true;

    {
        // One block above the screen, a few times over; the slowest counts.
        SView view(bigPath, false);
        double worst = 0;
        for (int i = 0; i < 8; ++i) {
            CStopwatch sw;
            bRight = view.Step() == CTailReader::EHistory::Loaded && bRight;
            worst = std::max(worst, sw.Seconds());
        }
        std::printf("%-48s %9.1f ms %34s  <= 50 ms\n", "one earlier block above the screen (slowest of 8)",
                    worst * 1e3, "");
        std::printf("%-48s %9.1f ms read, %.1f ms put above, %.1f ms paint\n", "  on average",
                    view.dReadSec * 125, view.dApplySec * 125, view.dPaintSec * 125);
    }

    {
        RunTool({"cat", smallPath}, out);
        const double catSec = RunTool({"sh", "-c", std::string("cat ") + smallPath + " > /dev/null"}, out);
        const long residentBefore = CProcessStats::ResidentBytes();
        SView view(smallPath, false);
        CStopwatch sw;
        CHistoryRead::SRequest request;
        view.reader.MakeHistoryRequest(true, 1, request);
        CHistoryRead::SResult result;
        CPosixFileAccess own;
        CHistoryRead::Run(own, request, result);
        const double readSec = sw.Seconds();
        const CTailReader::EHistory e = view.reader.ApplyHistory(result);
        const double applySec = sw.Seconds() - readSec;
        view.ctrl.GotoTextStart();
        view.Paint();
        const double homeSec = sw.Seconds();
        std::printf("%-48s %9.3f s read, %.3f s put above, %.3f s to line 1 and paint\n",
                    "Ctrl+Home: of which", readSec, applySec, homeSec - readSec - applySec);
        bRight = e == CTailReader::EHistory::FirstLine && bRight;
        Row("Ctrl+Home through 200 MB", homeSec, catSec, "cat > /dev/null", "<= 2 s");
        std::printf("%-48s %9.1f MB held, resident +%.0f MB\n", "  after it", view.ctrl.GetTextLength() / 1e6,
                    static_cast<double>(CProcessStats::ResidentBytes() - residentBefore) / 1e6);
    }

    {
        const double grepSec = RunTool({"grep", "-F", kFilterText, bigPath}, out);
        SView view(bigPath, true);
        int nSteps = 0;
        CStopwatch sw;
        CTailReader::EHistory e = CTailReader::EHistory::Loaded;
        while (e == CTailReader::EHistory::Loaded) {
            e = view.Step();
            ++nSteps;
        }
        const double filterSec = sw.Seconds();
        std::printf("%-48s %9.3f s read, %.3f s put above, %.3f s paint\n", "  of which", view.dReadSec,
                    view.dApplySec, view.dPaintSec);
        bRight =
            e == CTailReader::EHistory::FirstLine && view.Text() == CCp949Decoder().DecodeAll(out) && bRight;
        Row("filtered scroll-back to the start (0.01 %)", filterSec, grepSec, "grep -F", "<= 1.5");
        std::printf("%-48s %9d steps\n", "  as the user scrolls", nSteps);
    }

    {
        // Step by step back through 200 MB, the bound at 128 MB.
        const long residentBefore = CProcessStats::ResidentBytes();
        SView view(smallPath, false, 128);
        int nSteps = 0;
        CTailReader::EHistory e = CTailReader::EHistory::Loaded;
        while (e == CTailReader::EHistory::Loaded) {
            e = view.Step();
            ++nSteps;
        }
        const long long held = view.ctrl.GetTextLength();
        bRight = e == CTailReader::EHistory::BoundStop && held <= (128ll << 20) && bRight;
        std::printf("%-48s %9.1f MB held of %d MB, resident +%.0f MB, %d steps\n",
                    "scrolled back 200 MB under a bound of 128 MB", static_cast<double>(held) / 1e6,
                    128 * 1048576 / 1000000,
                    static_cast<double>(CProcessStats::ResidentBytes() - residentBefore) / 1e6, nSteps);
    }

    std::remove(bigPath);
    std::remove(smallPath);
    std::printf("results agree: %s\n", bRight ? "yes" : "NO");
    return bRight ? 0 : 1;
}
