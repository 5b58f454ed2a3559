// The writing side of bench/compare.
//   bench_log_writer make FILE BYTES
//     writes FILE with BYTES bytes of whole log lines (the last line padded),
//     one 1 MiB block of distinct lines written over and over.
//   bench_log_writer follow SECONDS LINES_PER_SECOND FILE...
//     appends that many lines a second to every FILE for SECONDS, in steps of
//     10 ms, each line new; prints the bytes written to each file.
//   bench_log_writer busy SECONDS MB_PER_SECOND FILE
//     appends whole lines (one in a hundred says ERROR) at that rate, in
//     steps of 10 ms, and watches who reads FILE (inotify): once the writing
//     is done and nobody read it for 3 s (60 s at most), prints
//     "bytes N lag_s L", the time from the last write to the last read
//     (-1: no read after the last write), the lag of whoever follows it.
//   bench_log_writer lines COUNT SECONDS_APART FILE
//     appends COUNT single lines that far apart and prints
//     "lines N median_ms M p95_ms P": the time from each write until FILE
//     was next read (a line never read counts as the time to the next one).

#include "CLogText.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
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

using Clock = std::chrono::steady_clock;

// The reads of one file, as inotify reports them.
class CReadWatch {
  public:
    explicit CReadWatch(const char* path) : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, path, IN_ACCESS);
    }
    ~CReadWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CReadWatch(const CReadWatch&) = delete;
    CReadWatch& operator=(const CReadWatch&) = delete;
    bool IsOpen() const { return m_fd >= 0; }

    // Waits up to nTimeoutMs for reads; returns whether any came, and the
    // time the last of them was seen.
    bool Wait(int nTimeoutMs, Clock::time_point& tLast)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, nTimeoutMs) <= 0)
            return false;
        alignas(inotify_event) char buf[4096];
        bool bAny = false;
        while (read(m_fd, buf, sizeof buf) > 0)
            bAny = true;
        if (bAny)
            tLast = Clock::now();
        return bAny;
    }

  private:
    int m_fd;
};

int Busy(double seconds, double mbPerSecond, const char* path)
{
    // One line in a hundred says ERROR: a filter on it shows 1 % of them.
    const std::string pool = CLogText::Lines(size_t{64} << 20, 0, 100);
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    CReadWatch watch(path);
    if (fd < 0 || !watch.IsOpen())
        return 1;
    std::atomic<bool> bDone{false};
    // Taken just before each write (the watch reads it on its own thread):
    // a follower quick enough to read the write before the writer thread
    // got back to its clock still reads after this.
    std::atomic<Clock::rep> tLastWrite{0};
    long long written = 0;
    std::thread writer([&] {
        constexpr auto kStep = std::chrono::milliseconds(10);
        const auto perStep = static_cast<size_t>(mbPerSecond * 1048576 / 100);
        size_t at = 0;
        const Clock::time_point t0 = Clock::now();
        for (int i = 1; Clock::now() - t0 < std::chrono::duration<double>(seconds); ++i) {
            size_t end = pool.find('\n', std::min(pool.size() - 1, at + perStep));
            end = end == std::string::npos ? pool.size() : end + 1;
            const Clock::rep tWrite = Clock::now().time_since_epoch().count();
            if (!WriteAll(fd, pool.data() + at, end - at))
                break;
            tLastWrite = tWrite;
            written += static_cast<long long>(end - at);
            at = end >= pool.size() ? 0 : end;
            std::this_thread::sleep_until(t0 + i * kStep);
        }
        bDone = true;
    });
    Clock::time_point tLastRead;
    // While writing, and then until nobody read for 3 s.
    const Clock::time_point tGiveUp = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds + 60));
    while (!bDone || (Clock::now() < tGiveUp && watch.Wait(3000, tLastRead)))
        watch.Wait(100, tLastRead);
    writer.join();
    close(fd);
    const Clock::time_point tWritten{Clock::duration{tLastWrite.load()}};
    const double lag =
        tLastRead > tWritten ? std::chrono::duration<double>(tLastRead - tWritten).count() : -1;
    std::printf("bytes %lld lag_s %.3f\n", written, lag);
    return 0;
}

int Lines(int count, double apart, const char* path)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    CReadWatch watch(path);
    if (fd < 0 || !watch.IsOpen())
        return 1;
    std::vector<double> waits;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(apart));
    Clock::time_point tNext = Clock::now();
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_until(tNext);
        Clock::time_point tRead;
        while (watch.Wait(0, tRead)) {
        }
        const std::string line = CLogText::Lines(1, static_cast<size_t>(i));
        const Clock::time_point tWrite = Clock::now();
        if (!WriteAll(fd, line.data(), line.size()))
            return 1;
        tNext = tWrite + step;
        const int nWaitMs =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(step).count());
        if (watch.Wait(nWaitMs, tRead))
            waits.push_back(std::chrono::duration<double, std::milli>(tRead - tWrite).count());
        else
            waits.push_back(std::chrono::duration<double, std::milli>(step).count());
    }
    close(fd);
    std::sort(waits.begin(), waits.end());
    const auto at = [&](double p) {
        return waits[std::min(waits.size() - 1, static_cast<size_t>(p * static_cast<double>(waits.size())))];
    };
    std::printf("lines %zu median_ms %.1f p95_ms %.1f\n", waits.size(), at(0.5), at(0.95));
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
    if (mode == "busy" && argc == 5)
        return Busy(std::atof(argv[2]), std::atof(argv[3]), argv[4]);
    if (mode == "lines" && argc == 5)
        return Lines(std::atoi(argv[2]), std::atof(argv[3]), argv[4]);
    std::fprintf(stderr,
                 "usage: %s make FILE BYTES | follow SECONDS LINES_PER_SECOND FILE... | busy SECONDS "
                 "MB_PER_SECOND FILE | lines COUNT SECONDS_APART FILE\n",
                 argv[0]);
    return 2;
}
