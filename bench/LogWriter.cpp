// The writing side of bench/compare.
//   bench_log_writer make FILE BYTES
//     writes FILE with BYTES bytes of whole log lines (the last line padded),
//     one 1 MiB block of distinct lines written over and over.
//   bench_log_writer follow SECONDS LINES_PER_SECOND FILE...
//     appends that many lines a second to every FILE for SECONDS, in steps of
//     10 ms, each line new; prints the bytes written to each file.

#include "CLogText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

int Make(const char* path, size_t bytes)
{
    constexpr size_t kBlock = 1u << 20;
    std::string block = CLogText::Lines(kBlock);
    // Whole lines in exactly one block: cut after the last line break that
    // fits and pad that line out.
    block.resize(kBlock);
    const size_t lf = block.rfind('\n', kBlock - 2);
    block.replace(lf + 1, kBlock - lf - 1, std::string(kBlock - lf - 2, '.') + "\n");
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    size_t done = 0;
    while (done < bytes) {
        const size_t n = std::min(kBlock, bytes - done);
        if (!WriteAll(fd, block.data(), n))
            return 1;
        done += n;
    }
    return close(fd) == 0 ? 0 : 1;
}

int Follow(double seconds, int linesPerSecond, const std::vector<const char*>& paths)
{
    std::vector<int> fds;
    for (const char* p : paths) {
        const int fd = open(p, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return 1;
        fds.push_back(fd);
    }
    constexpr double kStep = 0.01;
    const auto start = std::chrono::steady_clock::now();
    const int steps = static_cast<int>(seconds / kStep);
    size_t line = 0;
    long written = 0;
    long linesDue = 0;
    for (int s = 1; s <= steps; ++s) {
        const long due = static_cast<long>(static_cast<double>(s) * kStep * linesPerSecond);
        const long n = due - linesDue;
        linesDue = due;
        for (int fd : fds) {
            std::string text;
            for (long i = 0; i < n; ++i)
                text += CLogText::Lines(1, line++);
            if (!WriteAll(fd, text.data(), text.size()))
                return 1;
            written += static_cast<long>(text.size());
        }
        std::this_thread::sleep_until(start + std::chrono::duration<double>(s * kStep + kStep));
    }
    for (int fd : fds)
        close(fd);
    std::printf("%ld\n", written / static_cast<long>(fds.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 4)
        return Make(argv[2], std::strtoull(argv[3], nullptr, 10));
    if (mode == "follow" && argc >= 5)
        return Follow(std::atof(argv[2]), std::atoi(argv[3]),
                      std::vector<const char*>(argv + 4, argv + argc));
    std::fprintf(stderr, "usage: %s make FILE BYTES | follow SECONDS LINES_PER_SECOND FILE...\n", argv[0]);
    return 2;
}
