#!/usr/bin/env python3
"""The mark on the tab of a window that got new text while another window
was the active one, end to end on a private X server.

The mark is a dot before the file title, so a marked tab is wider and every
tab to the right of it moves: the tabs' middles (the driver's tab_centres,
found by their document icons) tell marked from unmarked without reading
glyphs. Which file a read happened on is told by inotify (ReadWatch).
Set SKARVO_E2E_SCREENSHOTS to a folder to keep a screenshot of the marked
tabs. Usage: tab_mark_e2e.py PATH_TO_SKARVO"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import ReadWatch, Skarvo, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None


class TabMarkE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.files = []
        for name in ("first.log", "second.log", "third.log", "fourth.log"):
            path = os.path.join(self.work, name)
            with open(path, "w") as f:
                f.write(f"{name} 1\n")
            self.files.append(path)
        self.watch = None

    def tearDown(self):
        if self.watch:
            self.watch.close()
        self.app.kill()
        remove_workdir(self.work)

    def start(self, profile, count):
        """Opens the first count files. The last one opened is the active
        window; the tabs run in the order the files were opened (first,
        second, third), so a file's tab has those of later files to its
        right, which move when it widens."""
        self.app.write_profile(profile)
        self.app.start(*self.files[:count])
        self.app.wait_title("Skarvo - " + self.files[count - 1])
        return self.app.wait_tabs(count, f"{count} tabs")

    def marked(self, plain, index):
        """The tabs' middles once tab index is marked: the next one moved."""
        return wait_for(lambda: (lambda t: t if len(t) == len(plain) and t[index + 1] > plain[index + 1] + 4
                                 else None)(self.app.tab_centres()), f"tab {index} marked")


    def append(self, path, text):
        with open(path, "a") as f:
            f.write(text)

    def test_background_append_marks_until_activated(self):
        plain = self.start({"SETUP": {"INTERVAL": 300}}, 3)
        # The second file grows behind the active third: its tab gets wider
        # and the tab after it moves right.
        self.append(self.files[1], "second.log 2\n")
        marked = self.marked(plain, 1)
        self.assertEqual(marked[:2], plain[:2])
        self.app.shot("tab-mark-first-marked.png")
        # The active window's own new text marks nothing.
        self.watch = ReadWatch(self.files[2], self.work)
        self.watch.read_after(lambda: self.append(self.files[2], "third.log 2\n"), "the third file read")
        self.app.wait_display(lambda t: "third.log 2" in t, "the active window's new line")
        self.assertEqual(self.app.tab_centres(), marked)
        # Activating the second window takes its mark away.
        self.app.click(marked[1], 66)
        self.app.wait_title("Skarvo - " + self.files[1])
        wait_for(lambda: self.app.tab_centres() == plain, "the tabs back as they were")

    def test_an_append_the_filter_hides_does_not_mark(self):
        # Four windows: first, second, third, fourth (active).
        plain = self.start({"SETUP": {"INTERVAL": 300},
                            "상태바": {"Filter check": 1, "Filter content": "ERR", "Filter content count": 0}}, 4)
        third, second = self.files[2], self.files[1]
        # The third tab's width: how far the fourth tab stands from it.
        third_width = plain[3] - plain[2]
        self.watch = ReadWatch(third, self.work)
        self.watch.read_after(lambda: self.append(third, "all is well\nstill well\n"), "the hidden lines read")
        # After that read, a line the filter shows arrives in the second
        # file: once the strip shows its mark, it has also shown whatever
        # the third file's read did, which is nothing.
        self.append(second, "ERR broken\n")
        marked = self.marked(plain, 1)
        self.assertEqual(marked[:2], plain[:2])
        self.assertEqual(marked[3] - marked[2], third_width, "the third file's tab changed for lines the filter hid")
        self.app.shot("tab-mark-filtered.png")
        # A shown line in the third file marks its tab too.
        self.append(third, "ERR again\n")
        wait_for(lambda: (lambda t: len(t) == 4 and t[3] - t[2] > third_width + 4)(self.app.tab_centres()),
                 "the third file's tab marked")

if __name__ == "__main__":
    run_module(sys.modules[__name__])
