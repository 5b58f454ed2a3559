// How long a program's event loop keeps its window waiting, seen from
// outside as a user's input would see it: the _NET_WM_PING protocol of
// window managers. A toolkit answers a ping from its event loop, so the time
// until the answer is the time a key press would wait. Used by bench/compare.
//   bench_x_ping WINDOW SECONDS
//     pings the window (an X window id) every 5 ms for SECONDS or until it
//     is terminated, one ping at a time, and prints
//     "pings N median_ms M longest_ms L"; "pings 0" when the window never
//     answered.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_bStop = 0;

// Waits for the answer to ping nSerial (the toolkit sends it to the root
// window) until tDeadline; true when it came.
bool WaitAnswer(Display* pDpy, Atom protocols, Atom ping, long nSerial, Clock::time_point tDeadline)
{
    const int fd = ConnectionNumber(pDpy);
    while (Clock::now() < tDeadline && g_bStop == 0) {
        while (XPending(pDpy) > 0) {
            XEvent ev;
            XNextEvent(pDpy, &ev);
            if (ev.type == ClientMessage && ev.xclient.message_type == protocols &&
                static_cast<Atom>(ev.xclient.data.l[0]) == ping && ev.xclient.data.l[1] == nSerial)
                return true;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval tv{0, 1000};
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW SECONDS\n", argv[0]);
        return 2;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const double dSeconds = std::atof(argv[2]);
    Display* pDpy = XOpenDisplay(nullptr);
    if (pDpy == nullptr) {
        std::fprintf(stderr, "bench_x_ping: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(pDpy);
    // The answers go to the root window, to whoever listens there.
    XSelectInput(pDpy, root, StructureNotifyMask);
    const Atom protocols = XInternAtom(pDpy, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(pDpy, "_NET_WM_PING", False);

    std::signal(SIGTERM, [](int) { g_bStop = 1; });
    std::vector<double> waits;
    const Clock::time_point tEnd =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dSeconds));
    for (long serial = 1; Clock::now() < tEnd && g_bStop == 0; ++serial) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = target;
        ev.xclient.message_type = protocols;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(ping);
        ev.xclient.data.l[1] = serial; // the "timestamp": which ping this is
        ev.xclient.data.l[2] = static_cast<long>(target);
        const Clock::time_point t0 = Clock::now();
        XSendEvent(pDpy, target, False, NoEventMask, &ev);
        XFlush(pDpy);
        if (!WaitAnswer(pDpy, protocols, ping, serial, tEnd + std::chrono::seconds(30)))
            break;
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(5));
    }
    XCloseDisplay(pDpy);
    if (waits.empty()) {
        std::printf("pings 0\n");
        return 0;
    }
    std::vector<double> sorted = waits;
    std::sort(sorted.begin(), sorted.end());
    std::printf("pings %zu median_ms %.1f longest_ms %.1f\n", sorted.size(), sorted[sorted.size() / 2],
                sorted.back());
    return 0;
}
