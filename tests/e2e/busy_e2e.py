#!/usr/bin/env python3
"""A busy log followed at the default settings (1.5 s poll, 50,000-byte read
length), on the real program and its own X server: a writer of ordinary log
lines at about 1 MB/s for 4 s, with the filter off and on, and in a window
behind a quiet one. Every poll reads on to the end of the file, so the view
ends with the file's last line, every byte shown once, soon after the
writer stops; a view that read one read length per poll would need about
100 s for it.
Usage: busy_e2e.py PATH_TO_SKARVO"""

import os
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, filtered, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

# Ordinary log lines of about 100 bytes; one in a hundred holds "ERR".
def log_line(i):
    level = "ERR " if i % 100 == 37 else "INFO"
    return ("2026-12-17 15:%02d:%02d.%03d %s worker-%d request %07d handled in %3d ms, status ok\n"
            % (i // 60000 % 60, i // 1000 % 60, i % 1000, level, i % 8, i, i * 7 % 997)).encode()


def write_busy(path, seconds=4.0, rate=1 << 20, step=0.05):
    """Appends about rate bytes a second for the given seconds, in flushes
    every step seconds, as a busy service would; returns everything written."""
    written = bytearray()
    i = 0
    start = time.monotonic()
    with open(path, "ab", buffering=0) as f:
        tick = 0
        while True:
            tick += 1
            due = start + tick * step
            if due - start > seconds:
                break
            chunk = bytearray()
            while len(chunk) < rate * step:
                chunk += log_line(i)
                i += 1
            f.write(chunk)
            written += chunk
            delay = due - time.monotonic()
            if delay > 0:
                time.sleep(delay)
    return bytes(written)


class AccessCounter:
    """Counts the reads (inotify ACCESS events) of one file."""

    def __init__(self, path, workdir):
        self.events = os.path.join(workdir, "access.events")
        self.proc = subprocess.Popen(["inotifywait", "-m", "--format", "%e", "-o", self.events, "-e", "access",
                                      path], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wait_for(lambda: b"Watches established" in self.proc.stderr.readline(), "inotifywait")

    def count(self):
        with open(self.events) as f:
            return sum(1 for _ in f)

    def wait_quiet(self, quiet_for, timeout):
        """Waits until no read came for quiet_for seconds."""
        last = [self.count(), time.monotonic()]

        def quiet():
            now = self.count()
            if now != last[0]:
                last[:] = [now, time.monotonic()]
                return False
            return time.monotonic() - last[1] >= quiet_for
        wait_for(quiet, f"{quiet_for} s without a read", timeout=timeout, step=0.2)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()
        self.proc.stderr.close()


class BusyE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def path(self, name):
        p = os.path.join(self.work, name)
        open(p, "wb").close()
        return p

    def follow_busy_writer(self, profile, expected_of):
        log = self.path("busy.log")
        self.app.write_profile(profile)
        self.app.start(log)
        self.app.wait_title("Skarvo - " + log)
        data = write_busy(log)
        expected = expected_of(data).decode()
        # A poll or two after the writer stopped; the old pace needed about
        # a hundred polls. A window that let go of its oldest lines reads
        # them back at Ctrl+Home.
        shown = self.app.whole_text(expected, "the file's last line", timeout=25)
        self.assertEqual(len(shown), len(expected))
        self.assertEqual(shown, expected, "every byte shown once, in order")

    def test_a_busy_writer_is_followed_to_its_end(self):
        self.follow_busy_writer({}, lambda data: data)

    def test_a_busy_writer_is_followed_to_its_end_with_the_filter_on(self):
        self.follow_busy_writer({"상태바": {"Filter check": 1, "Filter content": "ERR",
                                          "Filter content count": 2}},
                                lambda data: filtered(data, b"ERR", 2))

    def test_a_busy_window_behind_a_quiet_one_keeps_up(self):
        busy = self.path("busy.log")
        quiet = self.path("quiet.log")
        with open(quiet, "wb") as f:
            f.write(b"quiet line\n")
        self.app.start(busy, quiet)
        self.app.wait_title("Skarvo - " + quiet)
        tabs = self.app.wait_tabs(2, "two tabs")
        reads = AccessCounter(busy, self.work)
        self.addCleanup(reads.close)
        data = write_busy(busy)
        # Behind the quiet window, the busy one read on to the end: its reads
        # stop soon after the writer (the old pace went on reading for about
        # a hundred polls).
        reads.wait_quiet(quiet_for=4.0, timeout=25)
        self.app.shot("busy-behind.png")
        # The tabs stand in the order the files were opened: the busy one
        # is the first.
        self.app.click(tabs[0], 66)
        self.app.wait_title("Skarvo - " + busy)
        shown = self.app.whole_text(data.decode(), "the busy file's last line")
        self.assertEqual(shown, data.decode(), "every byte shown once, in order, while behind")

    def test_lines_let_go_while_following_come_back_from_the_file(self):
        log = self.path("long.log")
        self.app.start(log)
        self.app.wait_title("Skarvo - " + log)
        reads = AccessCounter(log, self.work)
        self.addCleanup(reads.close)
        # Ten megabytes in two seconds: more than a followed window holds.
        data = write_busy(log, seconds=2.0, rate=5 << 20).decode()
        reads.wait_quiet(quiet_for=3.0, timeout=30)
        shown = self.app.display_text()
        self.assertLess(len(shown), len(data), "the oldest lines were let go")
        self.assertTrue(data.endswith(shown) and data[len(data) - len(shown) - 1] == "\n",
                        "what is held is the end of the file, from a line start")
        # Ctrl+Home reads them back from the file: the whole file, once.
        self.assertEqual(self.app.text_from_the_start(data.splitlines()[0]), data,
                         "every byte shown once, in order")


class LargePagesE2E(unittest.TestCase):
    """Where the system gives huge pages only on request, the program starts
    itself again, once and in the same process, asking the C library's
    allocator for them; a choice already in the environment stands."""

    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.log = os.path.join(self.work, "a.log")
        with open(self.log, "wb") as f:
            f.write(b"a line\n")
        try:
            with open("/sys/kernel/mm/transparent_hugepage/enabled") as f:
                self.asked_for = "[madvise]" in f.read()
        except OSError:
            self.asked_for = False

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def tunables_of_started_program(self, given):
        env = Skarvo.env(self.app)
        env.pop("GLIBC_TUNABLES", None)
        if given is not None:
            env["GLIBC_TUNABLES"] = given
        self.app.env = lambda: env
        # The window is found by the process id the test started: the
        # program kept it.
        self.app.start(self.log)
        self.app.wait_title("Skarvo - " + self.log)
        with open(f"/proc/{self.app.proc.pid}/environ", "rb") as f:
            entries = f.read().split(b"\0")
        return [e.decode() for e in entries if e.startswith(b"GLIBC_TUNABLES=")]

    def test_huge_pages_are_asked_for_where_the_system_waits_to_be_asked(self):
        # (The C library cuts the process's copy of the variable at its
        # first ":" while reading it, so a list of several cannot be seen
        # from outside; the core's tests cover adding to one.)
        cases = [
            (None, ["GLIBC_TUNABLES=glibc.malloc.hugetlb=1"] if self.asked_for else []),
            ("glibc.malloc.hugetlb=0", ["GLIBC_TUNABLES=glibc.malloc.hugetlb=0"]),
        ]
        for given, expected in cases:
            with self.subTest(given=given):
                try:
                    self.assertEqual(self.tunables_of_started_program(given), expected)
                finally:
                    self.app.kill()


if __name__ == "__main__":
    run_module(sys.modules[__name__])
