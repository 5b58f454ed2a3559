#!/usr/bin/env python3
"""End-to-end tests: the real program on its own X server, used from the
keyboard and mouse, observed through window titles, the clipboard and the
profile file. Usage: skarvo_e2e.py PATH_TO_SKARVO"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, Timeout, cp949, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

# Where the toolbar buttons and the status-bar controls sit in a fresh
# window (no window manager, default style).
TOOLBAR_Y = 34
START_X = 215
STOP_X = 244


def stays_false(cond, seconds):
    """True when cond() stays false for a while: used only to show that
    something does NOT happen, over several poll intervals."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if cond():
            return False
        time.sleep(0.1)
    return True


class E2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        # Poll fast so the suite stays quick.
        self.app.write_profile({"SETUP": {"INTERVAL": 300}})

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def path(self, name):
        return os.path.join(self.work, name)

    def write(self, name, text, mode="wb"):
        with open(self.path(name), mode) as f:
            f.write(cp949(text))

    def test_start_without_file_opens_no_window(self):
        self.app.start()
        self.app.wait_title("Skarvo")
        self.assertEqual(len([w for w in self.app.windows() if self.app.title(w).startswith("Skarvo")]), 1)
        # Nothing to copy from: there is no display, only the line that
        # says what to do. The menu opened after the keys shows once they
        # were handled.
        self.app.clear_clipboard()
        self.app.key("ctrl+a", "ctrl+c")
        self.app.open_menu("alt+f")
        self.app.key("Escape")
        self.assertFalse(self.app.clipboard())
        self.assertEqual(self.app.quit(), 0)
        placement = self.app.profile().get("윈도우", {})
        self.assertEqual(set(placement), {"LEFT", "TOP", "RIGHT", "BOTTOM"})

    def test_missing_file_then_growth_truncation_delete_and_rotation(self):
        log = self.path("서버.log")
        self.app.start(log)
        self.app.wait_title("Skarvo - " + log)
        self.assertEqual(self.app.display_text(), "")

        # Created: its tail shows.
        self.write("서버.log", "첫 줄 alpha\n")
        self.app.wait_display(lambda t: t == "첫 줄 alpha\n", "the new file")
        # Growth is appended.
        self.write("서버.log", "둘째 줄 beta\n", "ab")
        self.app.wait_display(lambda t: t == "첫 줄 alpha\n둘째 줄 beta\n", "the appended line")
        # Truncated below the read position: reloaded.
        self.write("서버.log", "짧음\n")
        self.app.wait_display(lambda t: t == "짧음\n", "the reload after truncation")
        # Deleted: the display empties; recreated: shown again.
        os.remove(log)
        wait_for(lambda: self.app.display_text() == "", "the empty display after delete", timeout=20)
        self.write("서버.log", "다시 gamma\n")
        self.app.wait_display(lambda t: t == "다시 gamma\n", "the recreated file")
        # Rotated: renamed away and a new, shorter file in its place.
        self.write("서버.log", "more lines to make it longer than the next one\n", "ab")
        self.app.wait_display(lambda t: "longer" in t, "the long line")
        os.rename(log, log + ".1")
        self.write("서버.log", "rotated\n")
        self.app.wait_display(lambda t: t == "rotated\n", "the rotated file")

    def test_filter_with_context_lines_on_and_off(self):
        lines = ["정보 시작", "오류 하나", "문맥 1", "문맥 2", "정보 끝", "오류 둘", "문맥 3", "정보 꼬리"]
        self.write("f.log", "".join(l + "\n" for l in lines))
        self.app.write_profile({"SETUP": {"INTERVAL": 300},
                                "상태바": {"Filter content": "오류", "Filter content count": 1}})
        self.app.start(self.path("f.log"))
        full = "".join(l + "\n" for l in lines)
        self.app.wait_display(lambda t: t == full, "the whole file")

        _, _, _, height = self.app.geometry()
        self.app.click(8, height - 11)  # "Filter :"
        self.app.click(400, 200)  # the click left the focus in the filter edit
        filtered = "오류 하나\n문맥 1\n오류 둘\n문맥 3\n"
        self.app.wait_display(lambda t: t == filtered, "the filtered lines")
        wait_for(lambda: self.app.profile().get("상태바", {}).get("Filter check") == "1", "Filter check stored")
        # Later data goes through the filter as well.
        self.write("f.log", "정보 무관\n오류 셋\n", "ab")
        self.app.wait_display(lambda t: t == filtered + "오류 셋\n", "the filtered growth")

        self.app.click(8, height - 11)
        self.app.click(400, 200)
        self.app.wait_display(lambda t: t.startswith(full), "the unfiltered reload")
        wait_for(lambda: self.app.profile().get("상태바", {}).get("Filter check") == "0", "Filter check cleared")

    def test_escape_clears_and_stop_and_start(self):
        self.write("s.log", "before\n")
        self.app.start(self.path("s.log"))
        self.app.wait_display(lambda t: t == "before\n", "the file")
        self.app.focus()
        self.app.key("Escape")
        wait_for(lambda: self.app.display_text() == "", "the cleared display")
        self.write("s.log", "after\n", "ab")
        self.app.wait_display(lambda t: t == "after\n", "only what came after the clear")

        self.app.click(STOP_X, TOOLBAR_Y)
        # The click is handled before the keys that read the display back,
        # so once that read is done the view has stopped.
        self.app.wait_display(lambda t: t == "after\n", "the display read back after Stop")
        self.write("s.log", "while stopped\n", "ab")
        self.assertTrue(stays_false(lambda: "stopped" in self.app.display_text(), 2.0),
                        "a stopped view reads nothing")
        self.app.click(START_X, TOOLBAR_Y)
        self.app.wait_display(lambda t: t == "after\nwhile stopped\n", "the data after Start")

    def test_placement_and_filter_state_survive_a_restart(self):
        self.app.start()
        w = self.app.main_window()
        self.app.xdo("windowmove", "--sync", w, "120", "90")
        self.app.xdo("windowsize", "--sync", w, "700", "500")
        wait_for(lambda: self.app.geometry() == (120, 90, 700, 500), "the moved window")
        _, _, _, height = self.app.geometry()
        self.app.click(150, height - 11)  # the filter edit
        self.app.type("timeout")
        self.app.click(8, height - 11)  # "Filter :" on
        self.assertEqual(self.app.quit(), 0)

        p = self.app.profile()
        self.assertEqual(p["윈도우"], {"LEFT": "120", "TOP": "90", "RIGHT": "820", "BOTTOM": "590"})
        self.assertEqual(p["상태바"]["Filter content"], "timeout")
        self.assertEqual(p["상태바"]["Filter check"], "1")

        # The next start puts the window back and follows with the stored
        # filter on and its text.
        self.write("r.log", "a\ntimeout x\nb\n")
        self.app.start(self.path("r.log"))
        wait_for(lambda: self.app.geometry() == (120, 90, 700, 500), "the stored placement")
        self.app.wait_display(lambda t: t == "timeout x\n", "the stored filter applied")

    def test_second_start_hands_its_file_to_the_running_instance(self):
        self.write("one.log", "one\n")
        self.write("two.log", "two\n")
        self.app.start(self.path("one.log"))
        self.app.wait_title("Skarvo - " + self.path("one.log"))
        self.assertEqual(self.app.run_second(self.path("two.log")), 0)
        self.app.wait_title("Skarvo - " + self.path("two.log"))
        self.app.wait_display(lambda t: t == "two\n", "the second file in the running instance")
        self.assertEqual(self.app.proc.poll(), None)


if __name__ == "__main__":
    run_module(sys.modules[__name__])
