#!/usr/bin/env python3
"""The follow loop against real writers, on the real program and its own X
server: a writer that flushes in the middle of its lines while the filter is
on, logrotate's copytruncate with the writer writing straight after, and the
size pane with two windows open.
Usage: follow_e2e.py PATH_TO_SKARVO"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import ReadWatch, Skarvo, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

INTERVAL_MS = 500


def append(path, data):
    with open(path, "ab") as f:
        f.write(data)


class Follow(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def path(self, name):
        return os.path.join(self.work, name)

    def test_a_writer_that_flushes_mid_line_with_the_filter_on(self):
        log = self.path("app.log")
        with open(log, "wb"):
            pass
        self.app.write_profile({"SETUP": {"INTERVAL": INTERVAL_MS},
                                "상태바": {"Filter check": 1, "Filter content": "ERR",
                                          "Filter content count": 1}})
        self.app.start(log)
        reads = ReadWatch(log, self.work)
        self.addCleanup(reads.close)
        # Each record goes out in two flushes, cut inside the line, with a
        # poll tick between them: the halves must never be judged alone.
        # (record, where the first flush ends): one cut falls between the two
        # bytes of a Korean character.
        records = [(b"ERR: disk full on /var\n", 12), (b"ok: nothing to see\n", 3),
                   (b"  at frame 1\n", 5), ("ERR: 디스크 가득 참\n".encode("cp949"), 6),
                   (b"trace line\n", 10), (b"ok: done\n", 1), (b"ERR: last one\n", 3), (b"after\n", 2)]
        # What goes out between two ticks: a record's second half and the
        # next one's first. Each flush waits for a tick that reads it, so
        # before each flush the program has read all there was.
        flushes, rest = [], b""
        for record, cut in records:
            flushes.append(rest + record[:cut])
            rest = record[cut:]
        flushes.append(rest)
        for data in flushes:
            reads.read_after(lambda: append(log, data), f"a tick that reads {data!r}")
        expected = ("ERR: disk full on /var\nok: nothing to see\n"
                    "ERR: 디스크 가득 참\ntrace line\n"
                    "ERR: last one\nafter\n")
        shown = self.app.wait_display(lambda t: t.endswith("after\n"), "the last record's context line")
        self.assertEqual(shown, expected)

    def test_logrotate_copytruncate_with_the_writer_writing_straight_after(self):
        log = self.path("app.log")
        conf = self.path("logrotate.conf")
        state = self.path("logrotate.state")
        with open(conf, "w") as f:
            f.write("%s {\n    rotate 10\n    missingok\n    nocompress\n    copytruncate\n}\n" % log)
        os.chmod(conf, 0o644)
        with open(log, "wb") as f:
            f.write(b"".join(b"before %04d\n" % i for i in range(40)))
        self.app.write_profile({"SETUP": {"INTERVAL": INTERVAL_MS}})
        self.app.start(log)
        self.app.wait_display(lambda t: t.endswith("before 0039\n"), "the first file")

        for rotation in range(1, 4):
            old_size = os.path.getsize(log)
            r = subprocess.run(["logrotate", "-s", state, "-f", conf], capture_output=True, text=True,
                               timeout=60)
            self.assertEqual(r.returncode, 0, r.stderr)
            # Straight after the truncation the writer writes more than the
            # old read position, all before the next tick can look.
            fresh = b"".join(b"rotation %d line %04d\n" % (rotation, i) for i in range(old_size // 10 + 20))
            append(log, fresh)
            self.assertGreater(len(fresh), old_size)
            expected = fresh.decode("ascii")
            shown = self.app.wait_display(lambda t: t == expected, f"the file after rotation {rotation}")
            self.assertEqual(shown, expected)
            # And it is followed from there, with nothing shown twice.
            more = b"rotation %d appended\n" % rotation
            append(log, more)
            self.app.wait_display(lambda t: t == expected + more.decode("ascii"), "the append after it")


    def status_strip(self):
        """The right half of the status bar: the message pane, the size pane
        and the lock-key indicators."""
        _, _, width, height = self.app.geometry()
        return self.app.pixels(width // 2, height - 22, width // 2, 22)

    def bytes_read(self):
        """What the program has read so far, files and all (rchar)."""
        with open(f"/proc/{self.app.proc.pid}/io") as f:
            for line in f:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
        raise AssertionError("no rchar in /proc/PID/io")

    def test_the_size_pane_tells_the_active_windows_file(self):
        first, second = self.path("first.log"), self.path("second.log")
        with open(first, "wb") as f:
            f.write(b"12345\n")
        with open(second, "wb") as f:
            f.write(b"abcdefghijk\n")
        self.app.write_profile({"SETUP": {"INTERVAL": INTERVAL_MS}})
        self.app.start(first, second)
        self.app.wait_title(f"Skarvo - {second}")
        self.app.wait_tabs(2, "two tabs")
        self.app.wait_display(lambda t: t == "abcdefghijk\n", "the second file")
        before = wait_for(lambda: (lambda a, b: a if a == b else None)(self.status_strip(), self.status_strip()),
                          "a settled status bar")

        # The window behind reads 40,000 new bytes; the pane stays as it was.
        grown = b"".join(b"first %05d\n" % i for i in range(3637))
        start = self.bytes_read()
        append(first, grown)
        wait_for(lambda: self.bytes_read() - start >= len(grown), "the window behind to read its growth")
        self.assertEqual(self.status_strip(), before, "the pane changed for a window behind")

        # Activating the first window shows its size.
        centres = self.app.wait_tabs(2, "two tabs")
        self.app.click(centres[0], 66)
        self.app.wait_title(f"Skarvo - {first}")
        wait_for(lambda: self.status_strip() != before, "the pane to show the first file's size")
        self.app.wait_display(lambda t: t.endswith("first 03636\n"), "the first file's growth")

if __name__ == "__main__":
    run_module(sys.modules[__name__])
