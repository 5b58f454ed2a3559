// The file before the shown text, on a 1 GiB log made in /tmp (and removed
// at the end), each figure against a tool doing the same work over the same
// bytes in this run, the file in the page cache for both:
// - counting its lines, against `wc -l`;
// - a find from the end to the only match near the start, against
//   `grep -F -b -m1` for a text whose only match is near the end (so grep
//   reads as many bytes), with and without regard to case;
// - the filtered read backwards from the end to the start, 0.01 % of the
//   lines matching, against `grep -F` of the same text;
// - one block of 1 MB read before the end, and blocks back through 200 MB,
//   against reading the same bytes forwards in one go.
// Usage: bench_history_scan [MiB]  (1024 by default)

#include "CHistoryLog.h"
#include "CStopwatch.h"
#include "CToolRun.h"
#include "tail/CBackwardFilter.h"
#include "tail/CBackwardFinder.h"
#include "tail/CBackwardReader.h"
#include "tail/CLineCounter.h"
#include "tail/CPosixFileAccess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 3;
const char* const kFirstText = "needle-at-the-start";
const char* const kLastText = "needle-at-the-end";
const char* const kFilterText = "FATAL";

// The best of kRuns runs of a tool; its output in output.
double TimeTool(const std::vector<std::string>& args, std::string& output)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const double seconds = RunTool(args, output);
        if (seconds < 0)
            return -1;
        best = std::min(best, seconds);
    }
    return best;
}

template <typename F> double TimeOurs(F&& body)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        CStopwatch sw;
        body();
        best = std::min(best, sw.Seconds());
    }
    return best;
}

void Row(const char* what, double ours, double baseline, const char* baselineName, const char* goal)
{
    std::printf("%-46s %9.3f s %9.3f s %-22s %6.2f  %s\n", what, ours, baseline, baselineName,
                ours / baseline, goal);
}

} // namespace

int main(int argc, char** argv)
{
    const size_t nMiB = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 1024;
    char path[] = "/tmp/skarvo-history-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    size_t nLine = 0;
    int64_t nFirstAt = -1;
    int64_t nSize = 0;
    for (size_t mb = 0; mb < nMiB; ++mb) {
        std::string chunk = CHistoryLog::Megabyte(nLine, kFilterText);
        if (mb == 0) {
            const std::string first = std::string("a line with ") + kFirstText + "\n";
            nFirstAt = static_cast<int64_t>(chunk.size() + std::strlen("a line with "));
            chunk += first;
        }
        if (mb + 1 == nMiB)
            chunk += std::string("and ") + kLastText + "\n";
        if (write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) {
            std::perror("write");
            return 1;
        }
        nSize += static_cast<int64_t>(chunk.size());
    }
    close(fd);
    std::printf("%s: %.1f MB, %zu lines\n\n", path, static_cast<double>(nSize) / 1e6, nLine + 2);
    std::string out;
    // Into the page cache, and what reading it costs a tool.
    const double catSec = TimeTool({"cat", path}, out);
    std::printf("%-46s %11s %11s %-22s %6s  %s\n", "figure", "ours", "baseline", "", "ratio", "goal");

    CPosixFileAccess file;
    IFileAccess::SInfo info;
    if (!file.Open(path, info))
        return 1;
    bool bRight = true;

    int64_t nLines = 0;
    const double countSec = TimeOurs([&] {
        nLines = 0;
        CLineCounter::CountInFile(file, 0, nSize, nLines, {});
    });
    const double wcSec = TimeTool({"wc", "-l", path}, out);
    bRight = bRight && std::atoll(out.c_str()) == nLines;
    Row("count the lines", countSec, wcSec, "wc -l", "<= 1");

    for (bool bMatchCase : {true, false}) {
        const CFindPattern pattern(bMatchCase ? kFirstText : "NEEDLE-at-the-START", bMatchCase,
                                   ESourceEncoding::Cp949);
        CBackwardFinder::SMatch match;
        const double findSec = TimeOurs(
            [&] { CBackwardFinder::FindBefore(file, pattern, ESourceEncoding::Cp949, nSize, match); });
        bRight = bRight && match.nOffset == nFirstAt;
        std::vector<std::string> grep = {"grep", "-F", "-b", "-m1"};
        if (!bMatchCase)
            grep.push_back("-i");
        grep.push_back(kLastText);
        grep.push_back(path);
        const double grepSec = TimeTool(grep, out);
        Row(bMatchCase ? "find from the end to the start" : "the same without regard to case", findSec,
            grepSec, bMatchCase ? "grep -F -b -m1" : "grep -F -i -b -m1", "<= 1.5");
    }

    CBackwardFilter::SResult filtered;
    const double filterSec = TimeOurs([&] {
        CBackwardFilter::ReadBefore(file, nSize, size_t{1} << 20, kFilterText, 0, static_cast<size_t>(-1),
                                    filtered);
    });
    const double grepFilterSec = TimeTool({"grep", "-F", kFilterText, path}, out);
    bRight = bRight && filtered.shown == out && filtered.nStart == 0;
    Row("filtered read back to the start (0.01 %)", filterSec, grepFilterSec, "grep -F", "<= 1.5");

    // The last line may be cut: blocks end at a line start.
    const int64_t nEnd = nSize;
    CBackwardReader::SBlock block;
    const double blockSec = TimeOurs([&] {
        CBackwardReader::ReadBlockBefore(file, nEnd, size_t{1} << 20, 0, ESourceEncoding::Cp949, block);
    });
    const int64_t n200 = std::min<int64_t>(int64_t{200} << 20, nSize);
    std::vector<char> plain(static_cast<size_t>(n200));
    const double plainSec = TimeOurs(
        [&] { bRight = CBackwardReader::ReadAt(file, nSize - n200, plain.data(), plain.size()) && bRight; });
    int64_t nBack = 0;
    const double backSec = TimeOurs([&] {
        int64_t nAt = nEnd;
        while (nAt > nEnd - n200 && nAt > 0) {
            CBackwardReader::ReadBlockBefore(file, nAt, size_t{1} << 20, 0, ESourceEncoding::Cp949, block);
            nAt = block.nStart;
        }
        nBack = nEnd - nAt;
    });
    std::printf("%-46s %9.1f ms\n", "one block of 1 MB before the end", blockSec * 1e3);
    Row("blocks back through 200 MB", backSec, plainSec, "one read forwards", "");
    std::printf("%-46s %9.3f s (%.0f MB, %.2f GB/s)\n", "cat of the whole file", catSec,
                static_cast<double>(nSize) / 1e6, static_cast<double>(nSize) / 1e9 / catSec);
    std::printf("(counted %lld lines at %.2f GB/s; found at %lld; %zu lines filtered; %lld bytes back)\n",
                static_cast<long long>(nLines), static_cast<double>(nSize) / 1e9 / countSec,
                static_cast<long long>(nFirstAt), filtered.nLines, static_cast<long long>(nBack));
    file.Close();
    std::remove(path);
    std::printf("results agree with the tools: %s\n", bRight ? "yes" : "NO");
    return bRight ? 0 : 1;
}
