#!/usr/bin/env python3
"""Scrolling back from the tail to the file's first line, end to end: a
20 MB code page 949 log, the scroll bar taken to its top again and again,
Ctrl+Home, the filter on, a bookmark set before the scroll-back, and a
writer appending while the user reads history. What the display holds is
read back as a user would take it (Ctrl+A, Ctrl+C) and compared line by line
with the file. Usage: scroll_back_e2e.py PATH_TO_SKARVO"""

import os
import re
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import (Skarvo, TAB_BAND_BOTTOM, new_workdir, remove_workdir,  # noqa: E402
                           filtered, run_module, wait_for)

BINARY = None
XSERVER = None

# The bookmark button of the toolbar, as the reliability test finds it.
TOOLBAR_Y = 34
TOOLBAR_SET = 65


def log_lines(first, count):
    """Numbered Korean lines; every 1000th says ERR."""
    out = []
    for i in range(first, first + count):
        tag = "ERR 오류 발생" if i % 1000 == 7 else "정보 처리 완료"
        out.append(f"{i:07d} {tag} 값={i * 7919 % 100000:05d} " + "-" * (i % 23) + "\n")
    return "".join(out)


class ScrollBackE2E(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.text = log_lines(0, 470000)
        cls.data = cls.text.encode("cp949")
        assert len(cls.data) > 20 * 1000 * 1000

    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.log = os.path.join(self.work, "big.log")
        with open(self.log, "wb") as f:
            f.write(self.data)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def start(self, profile):
        profile.setdefault("SETUP", {}).update({"INTERVAL": 300, "ENCODING": "CP949"})
        self.app.write_profile(profile)
        self.app.start(self.log)

    def scroll_bar_top(self):
        """A middle click at the top of the display's scroll bar takes it
        straight to its top."""
        _, _, width, _ = self.app.geometry()
        w = self.app.main_window()
        self.app.xdo("mousemove", "--window", w, str(width - 16), str(TAB_BAND_BOTTOM + 24))
        self.app.xdo("click", "2")

    def assert_same_lines(self, shown, expected):
        got, want = shown.splitlines(), expected.splitlines()
        self.assertEqual(len(got), len(want), "as many lines as the file has")
        for n, (a, b) in enumerate(zip(got, want)):
            if a != b:
                self.fail(f"line {n + 1}: {a!r} != {b!r}")

    def test_the_scroll_bar_at_its_top_brings_every_earlier_line(self):
        self.start({})
        last = self.text.splitlines()[-1]
        self.app.wait_display(lambda t: t.endswith(last + "\n"), "the tail")
        self.app.click(400, 300)
        # Each time the bar is at its top, a block of about 1 MB goes above.
        for step in range(60):
            self.scroll_bar_top()
            time.sleep(0.25)
            if step % 10 == 9 and self.app.display_text().startswith("0000000 "):
                break
        self.app.shot("scroll-back-first-line.png")
        self.assert_same_lines(self.app.display_text(), self.text)

    def test_ctrl_home_with_the_filter_on_shows_what_the_whole_file_filter_shows(self):
        self.start({"상태바": {"Filter check": 1, "Filter content": "ERR", "Filter content count": 2}})
        expected = filtered(self.text, "ERR", 2)
        self.app.wait_display(lambda t: t and expected.endswith(t) and t.startswith("0"), "the filtered tail")
        self.app.click(400, 300)
        self.app.key("ctrl+Home")
        shown = self.app.wait_display(lambda t: t.startswith("0000007 "), "the first hit", timeout=60)
        self.app.shot("scroll-back-filtered.png")
        self.assert_same_lines(shown, expected)

    def test_a_bookmark_set_before_ctrl_home_still_leads_to_its_line(self):
        self.start({})
        last = self.text.splitlines()[-1]
        self.app.wait_display(lambda t: t.endswith(last + "\n"), "the tail")
        # A bookmark on a line of the tail.
        self.app.click(400, 300)
        marked = wait_for(lambda: self.app.caret_line() or None, "the caret's line")
        self.assertRegex(marked, r"^\d{7} ")
        self.app.click(TOOLBAR_SET, TOOLBAR_Y)
        self.app.click(400, 300)
        self.app.key("ctrl+Home")
        wait_for(lambda: self.app.caret_line().startswith("0000000 "), "the caret on the file's first line", timeout=60)
        self.app.shot("scroll-back-ctrl-home.png")
        self.app.key("F4")
        # Copied again until the copy has come through; the line must be the
        # marked one.
        self.assertEqual(wait_for(lambda: self.app.caret_line() or None, "the bookmarked line"), marked)
        self.assert_same_lines(self.app.display_text(), self.text)

    def test_a_writer_appending_while_the_user_reads_history(self):
        self.start({})
        last = self.text.splitlines()[-1]
        self.app.wait_display(lambda t: t.endswith(last + "\n"), "the tail")
        self.app.click(400, 300)
        stop = threading.Event()
        written = []

        def writer():
            n = 470000
            while not stop.is_set():
                chunk = log_lines(n, 20)
                with open(self.log, "ab") as f:
                    f.write(chunk.encode("cp949"))
                written.append(chunk)
                n += 20
                time.sleep(0.05)

        t = threading.Thread(target=writer)
        t.start()
        try:
            for _ in range(8):
                self.scroll_bar_top()
                time.sleep(0.3)
            self.app.shot("scroll-back-writer.png")
        finally:
            stop.set()
            t.join()
        whole = self.text + "".join(written)
        final = whole.splitlines()[-1]
        self.app.key("ctrl+End")
        self.app.wait_display(lambda t: t.endswith(final + "\n"), "the writer's last line")
        self.app.key("ctrl+Home")
        shown = self.app.wait_display(lambda t: t.startswith("0000000 "), "the first line", timeout=60)
        self.assert_same_lines(shown, whole)


if __name__ == "__main__":
    run_module(sys.modules[__name__])
