// Line filter throughput on 1,000,000-byte chunks of 100-byte log lines,
// against the textbook filter (each copied line appended with a string
// concatenation that looks for the result's end again) and against
// `grep -F -A N` over the same lines, all measured in this run.

#include "CStopwatch.h"
#include "CToolRun.h"
#include "tail/CLineFilter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A multiple of kLineBytes, so the lines MakeChunk builds fill a chunk exactly; with a remainder
// the chunk would come out shorter than the size printed in the heading.
constexpr size_t kChunkBytes = 1000000;
constexpr size_t kLineBytes = 100;
const char* const kFilterText = "FATAL";

// 10,000 lines of 99 bytes plus LF; every (100 / percent)-th line is a hit.
std::string MakeChunk(int hitPercent)
{
    std::string chunk;
    chunk.reserve(kChunkBytes);
    const size_t lines = kChunkBytes / kLineBytes;
    for (size_t i = 0; i < lines; ++i) {
        // At 1 percent the remainder is below 1 just for i = 0, 100, 200 and so on, which gives
        // 100 hits in 10,000 lines; at 100 it is 0 for every i, and at 0 no line hits.
        const bool hit =
            hitPercent > 0 && (i * static_cast<size_t>(hitPercent)) % 100 < static_cast<size_t>(hitPercent);
        char line[160];
        std::snprintf(
            line, sizeof line,
            "2024-05-01 12:%02zu:%02zu.%03zu [%s] worker-%02zu request id=%06zu handled in %3zu ms status=ok",
            i / 60 % 60, i % 60, i % 1000, hit ? "FATAL" : "INFO ", i % 16, i, i * 7 % 1000);
        std::string s(line);
        // The formatted text is 87 bytes for either level, as "INFO " is padded to the width of
        // "FATAL"; 12 dots bring it to 99, and the LF makes 100.
        s.resize(kLineBytes - 1, '.');
        chunk += s;
        chunk += '\n';
    }
    return chunk;
}

// The filter exactly as first written: one line at a time into a work
// buffer, strstr to test it, strcat to copy it, so each copy scans the
// whole result so far.
const char* NextLineLiteral(const char* cursor, char* line, bool& hadLf)
{
    const char* lf = std::strchr(cursor, '\n');
    if (lf != nullptr) {
        const auto n = static_cast<size_t>(lf - cursor);
        std::memcpy(line, cursor, n);
        line[n] = '\0';
        hadLf = true;
        return lf + 1;
    }
    // The rest after the last LF. A chunk that ends in LF gets here with an empty rest, so the
    // caller sees one more, empty line without LF, which adds nothing to the result.
    std::strcpy(line, cursor);
    hadLf = false;
    return nullptr;
}

// A hit opens a context of count lines that are copied untested, so a hit inside the context does
// not lengthen it. The chunk must end in a NUL at chunk[length], and lineBuf must hold the longest
// line plus its NUL.
void FilterLiteral(char* chunk, size_t length, const char* text, int count, char* lineBuf)
{
    char* result = static_cast<char*>(std::calloc(length + 1, 1));
    int i = 0;
    bool inContext = false;
    const char* cursor = chunk;
    while (cursor != nullptr) {
        bool hadLf = false;
        cursor = NextLineLiteral(cursor, lineBuf, hadLf);
        bool copy = false;
        if (inContext) {
            copy = true;
            // With count 2, i goes to 1 on the first line after the hit and to 2 on the second,
            // which closes the context; the line after that is tested again.
            if (++i == count) {
                i = 0;
                inContext = false;
            }
        } else if (std::strstr(lineBuf, text) != nullptr) {
            copy = true;
            if (count != 0)
                inContext = true;
        }
        if (copy) {
            // With every line a hit, 10,000 lines take two appends each over a result averaging
            // 500,000 bytes, about 10 GB scanned per chunk.
            std::strcat(result, lineBuf);
            if (hadLf)
                std::strcat(result, "\n");
        }
    }
    // The result holds only copied input, so it fits in length. A shorter one is padded with
    // zeros; one of exactly length bytes gets no NUL here and relies on the one already at
    // chunk[length].
    std::strncpy(chunk, result, length);
    std::free(result);
}

// Returns seconds per call of body and leaves the batch size in reps. A 1 ms body with a 0.05 s
// minimum doubles from 1 to 64 calls; the cap of 2^20 ends the doubling for a very short body.
template <typename F> double BestSeconds(F&& body, int batches, double minBatchSeconds, size_t& reps)
{
    // Grow the batch until it lasts long enough to time, then keep the best.
    reps = 1;
    for (;;) {
        CStopwatch sw;
        for (size_t r = 0; r < reps; ++r)
            body();
        if (sw.Seconds() >= minBatchSeconds || reps >= (size_t{1} << 20))
            break;
        reps *= 2;
    }
    double best = 1e30;
    for (int b = 0; b < batches; ++b) {
        CStopwatch sw;
        for (size_t r = 0; r < reps; ++r)
            body();
        best = std::min(best, sw.Seconds() / static_cast<double>(reps));
    }
    return best;
}

// grep -F -A context over the file, its output drained. Seconds, best of
// several runs.
double TimeGrep(const std::string& file, int context, int runs, size_t& outputBytes)
{
    double best = 1e30;
    std::string output;
    for (int run = 0; run < runs; ++run) {
        const double seconds = RunTool(
            {"grep", "-F", "-A", std::to_string(context), "--no-group-separator", kFilterText, file}, output);
        // The -1 stays negative after main's division by the copies, and the table then shows 0
        // for grep.
        if (seconds < 0)
            return -1;
        best = std::min(best, seconds);
        outputBytes = output.size();
    }
    return best;
}

} // namespace

int main()
{
    char tmpl[] = "/tmp/skarvo-bench-XXXXXX";
    const int tmpFd = mkstemp(tmpl);
    if (tmpFd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(tmpFd);
    const std::string grepFile = tmpl;
    constexpr int kGrepCopies = 64;

    std::printf("Line filter on %zu-byte chunks of %zu-byte lines, text \"%s\"\n", kChunkBytes, kLineBytes,
                kFilterText);
    std::printf("%-6s %-4s %12s %12s %12s %12s %10s %10s\n", "hits", "ctx", "ours MB/s", "textbook",
                "grep MB/s", "copy-only", "x textbook", "x grep");
    bool allSame = true;
    for (int hitPercent : {0, 1, 100}) {
        const std::string chunk = MakeChunk(hitPercent);
        {
            FILE* f = std::fopen(grepFile.c_str(), "wb");
            for (int c = 0; c < kGrepCopies; ++c)
                std::fwrite(chunk.data(), 1, chunk.size(), f);
            // Closing flushes the buffered bytes, so grep finds all 64 copies.
            std::fclose(f);
        }
        for (int context : {0, 20}) {
            std::vector<char> work(chunk.size() + 1);
            std::vector<char> lineBuf(chunk.size() + 1);
            size_t reps = 0;

            // Restoring the chunk is part of every timed call; timed alone
            // it is taken off again.
            const double copySec = BestSeconds(
                [&] {
                    // The filters work in place, so each call needs a fresh chunk; the extra byte
                    // is the string's NUL.
                    std::memcpy(work.data(), chunk.data(), chunk.size() + 1);
                    // Makes the compiler assume the buffer is read, so it cannot drop the work as
                    // unused.
                    asm volatile("" : : "r"(work.data()) : "memory");
                },
                7, 0.05, reps);
            const double oursSec = BestSeconds(
                [&] {
                    std::memcpy(work.data(), chunk.data(), chunk.size() + 1);
                    CLineFilter::FilterChunk(work.data(), chunk.size(), kFilterText, context);
                    asm volatile("" : : "r"(work.data()) : "memory");
                },
                7, 0.05, reps);
            const std::string ours(work.data());

            const double textbookSec = BestSeconds(
                [&] {
                    std::memcpy(work.data(), chunk.data(), chunk.size() + 1);
                    FilterLiteral(work.data(), chunk.size(), kFilterText, context, lineBuf.data());
                    asm volatile("" : : "r"(work.data()) : "memory");
                },
                2, 0.2, reps);
            const std::string textbook(work.data());
            if (ours != textbook) {
                allSame = false;
                std::printf("MISMATCH at %d%% hits, context %d\n", hitPercent, context);
            }

            size_t grepOut = 0;
            // Per chunk, which spreads grep's once-per-run costs over 64 copies.
            const double grepSec = TimeGrep(grepFile, context, 5, grepOut) / kGrepCopies;

            const double mb = static_cast<double>(chunk.size()) / 1e6;
            // Timing noise can put the copy above the whole; the lower limit keeps the divisor
            // positive.
            const double net = std::max(oursSec - copySec, 1e-9);
            const double oursMBps = mb / net;
            const double textbookMBps = mb / std::max(textbookSec - copySec, 1e-9);
            const double grepMBps = grepSec > 0 ? mb / grepSec : 0;
            std::printf("%5d%% %4d %12.0f %12.1f %12.0f %12.0f %10.1f %10.2f\n", hitPercent, context,
                        oursMBps, textbookMBps, grepMBps, mb / copySec, oursMBps / textbookMBps,
                        grepMBps > 0 ? oursMBps / grepMBps : 0.0);
            std::printf("       gross (with the restore copy): %.0f MB/s, ratio to grep %.2f\n", mb / oursSec,
                        grepSec > 0 ? (mb / oursSec) / grepMBps : 0.0);
        }
    }
    std::remove(grepFile.c_str());
    std::printf("results identical to the textbook filter: %s\n", allSame ? "yes" : "NO");
    // Only a mismatch fails the run, not a slow figure.
    return allSame ? 0 : 1;
}
