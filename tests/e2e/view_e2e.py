#!/usr/bin/env python3
"""What the screen shows of a followed file, on the real program and its own
X server: the end of a file of 150,000 lines after opening and after appends,
a reader who went up to read and is not pulled down, Ctrl+End following
again; and a display that takes no edits.
Usage: view_e2e.py PATH_TO_SKARVO"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import (TAB_BAND_BOTTOM, ReadWatch, Skarvo, new_workdir, remove_workdir,  # noqa: E402
                           run_module, wait_for)

BINARY = None
XSERVER = None

INTERVAL_MS = 500
# Lines of dense glyphs: where they are drawn, the text area is dark.
DENSE = b"M" * 60 + b"\n"


def append(path, data):
    with open(path, "ab") as f:
        f.write(data)


class View(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def path(self, name):
        return os.path.join(self.work, name)

    def dark_rows(self):
        """The rows of the text area (right of the line numbers, between the
        tab row and the status bar) that hold glyphs."""
        _, _, width, height = self.app.geometry()
        left, top = 160, TAB_BAND_BOTTOM + 6
        rows = self.app.pixels(left, top, width - left - 40, height - top - 50)
        return [i for i, row in enumerate(rows) if sum(1 for p in row if max(p) < 100) > 20]

    def settled_rows(self):
        return wait_for(lambda: (lambda a, b: [a] if a == b else None)(self.dark_rows(), self.dark_rows()),
                        "a settled screen")[0]

    def test_the_end_of_a_long_file_is_on_screen_and_a_reader_away_from_it_stays_put(self):
        # 150,000 lines: empty ones, then dense ones at the end. A screen
        # stuck anywhere above the end shows no glyph in the text area.
        log = self.path("long.log")
        with open(log, "wb") as f:
            f.write(b"\n" * 149900 + DENSE * 100)
        self.app.write_profile({"SETUP": {"INTERVAL": INTERVAL_MS, "BUFFERSIZE": 1000000}})
        self.app.start(log)
        reads = ReadWatch(log, self.work)
        self.addCleanup(reads.close)
        self.app.focus()
        wait_for(lambda: len(self.dark_rows()) > 100, "the end of the file on screen", timeout=30)
        self.app.shot("view23-long-open.png")

        reads.read_after(lambda: append(log, DENSE * 20), "a tick that reads 20 lines")
        wait_for(lambda: len(self.dark_rows()) > 100, "the end on screen after an append")

        # Up to the first lines, all empty: nothing drawn, and new lines do
        # not pull the screen down.
        self.app.key("ctrl+Home")
        wait_for(lambda: self.dark_rows() == [], "the empty top of the file")
        for _ in range(3):
            reads.read_after(lambda: append(log, DENSE * 20), "a tick that reads 20 more lines")
        self.assertEqual(self.settled_rows(), [], "an append pulled the screen away from the reader")
        self.app.shot("view23-long-paused.png")

        # Back at the end, the view follows again.
        self.app.key("ctrl+End")
        wait_for(lambda: len(self.dark_rows()) > 100, "the end again after Ctrl+End")
        reads.read_after(lambda: append(log, b"\n" * 200), "a tick that reads 200 empty lines")
        wait_for(lambda: self.dark_rows() == [], "the new empty lines at the bottom")
        self.app.shot("view23-long-following.png")

    def test_the_display_takes_no_edits(self):
        log = self.path("app.log")
        with open(log, "wb") as f:
            f.write(b"first line\nsecond line\n")
        self.app.write_profile({"SETUP": {"INTERVAL": INTERVAL_MS}})
        self.app.start(log)
        self.app.wait_display(lambda t: t == "first line\nsecond line\n", "the file")
        self.app.set_clipboard("pasted")
        self.app.focus()
        self.app.key("ctrl+Home")
        self.app.xdo("type", "--delay", "30", "typed")
        self.app.key("Return", "BackSpace", "Delete", "ctrl+v", "shift+Insert")
        self.app.key("ctrl+a", "ctrl+x", "shift+Delete", "Delete")
        self.app.xdo("type", "--delay", "30", "z")
        self.assertEqual(self.app.display_text(), "first line\nsecond line\n")
        append(log, b"third line\n")
        self.app.wait_display(lambda t: t == "first line\nsecond line\nthird line\n", "the appended line")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
