#!/usr/bin/env python3
"""Find in the display, end to end: Ctrl+F, the find dialog, Enter, F3 and
Shift+F3 (backwards) from a real keyboard on a private X server. Which match is selected
is read back the way a user would take it: Ctrl+C in the display and the
clipboard. The matches differ in case (and the search ignores case), so the
copied text tells them apart. Usage: find_e2e.py PATH_TO_SKARVO"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, cp949, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

FIND_TITLE = "Find"

# One match at the very start of the text, one inside a line and one that
# ends the text; each is written in its own case.
LOG = "Error at start\n정보 ok\nin the middle ERROR here\n정보 more\nlast error"


class FindE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.app.write_profile({"SETUP": {"INTERVAL": 300}})
        self.log = os.path.join(self.work, "find.log")
        with open(self.log, "wb") as f:
            f.write(cp949(LOG))
        self.app.start(self.log)
        self.app.wait_display(lambda t: t == LOG, "the file")
        # Reading the text back with Ctrl+A left everything selected; a
        # click into the text puts the caret back at a single point.
        self.app.click(400, 300)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def selection(self):
        """The display's selection, by Ctrl+C into an emptied clipboard."""
        self.app.clear_clipboard()
        self.app.key("ctrl+c")
        return wait_for(self.app.clipboard, "the copied selection", timeout=5)

    def open_find(self):
        """Ctrl+F, then waits until the dialog has the keyboard focus."""
        self.app.key("ctrl+f")
        return self.app.wait_dialog(FIND_TITLE)

    def dialog_closed(self):
        """Waits until the dialog is gone and the main window has the focus
        back, so that the next keys go to the display."""
        self.app.wait_dialog_closed(FIND_TITLE)
        wait_for(lambda: self.app.focused_window() == self.app.main_window(), "the focus back in the main window")

    def offered_text(self):
        """The text the dialog's edit holds: it opens with everything
        selected, so Ctrl+C in it copies exactly that."""
        self.app.clear_clipboard()
        self.app.key("ctrl+c")
        return wait_for(self.app.clipboard, "the dialog's text", timeout=5)

    def find(self, text):
        self.open_find()
        self.app.type(text)
        self.app.key("Return")
        self.dialog_closed()

    def test_enter_then_f3_walks_the_matches_and_wraps(self):
        # The click below the text left the caret behind the last match, so
        # the first search wraps and lands on the match at 0.
        self.find("error")
        self.assertEqual(self.selection(), "Error")
        # F3 goes on, the last wrapping to the first; Shift+F3 goes back,
        # the first wrapping to the last.
        steps = [("F3", "ERROR"), ("F3", "error"), ("F3", "Error"),
                 ("shift+F3", "error"), ("shift+F3", "ERROR"), ("shift+F3", "Error")]
        for key, expected in steps:
            with self.subTest(key=key, expected=expected):
                self.app.key(key)
                wait_for(lambda: self.selection() == expected, f"{expected} after {key}", timeout=5)

    def test_escape_cancels_and_a_selection_is_offered(self):
        self.find("error")
        self.app.key("F3")
        wait_for(lambda: self.selection() == "ERROR", "the second match")

        # The selection is what the dialog offers.
        self.open_find()
        self.assertEqual(self.offered_text(), "ERROR")
        # Escape ends the dialog: the text typed into it is not searched
        # for, the selection stays and the last search text is still "error".
        self.app.type("정보")
        self.app.key("Escape")
        self.dialog_closed()
        self.assertEqual(self.selection(), "ERROR", "Escape in the find dialog ran a search")
        self.app.key("F3")
        wait_for(lambda: self.selection() == "error", "F3 with the earlier search text")

        # With nothing selected the dialog offers the last search text.
        self.app.key("ctrl+End")
        self.open_find()
        self.assertEqual(self.offered_text(), "error")
        self.app.key("Escape")
        self.dialog_closed()

        # A confirmed find replaces the search text, Korean included.
        self.find("정보")
        self.assertEqual(self.selection(), "정보")
        # F3 selects the second 정보, which reads the same as the first: the
        # caret's line tells them apart once shift+End takes in its rest.
        self.app.key("F3")
        self.app.key("shift+End")
        wait_for(lambda: self.selection() == "정보 more", "the second 정보 line")


class FindInFileE2E(unittest.TestCase):
    """A search that finds nothing in the text a window holds goes on into
    the file before it: in a 20 MB code page 949 log, the only match is on
    the file's third line."""

    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.app.write_profile({"SETUP": {"INTERVAL": 300}})
        self.log = os.path.join(self.work, "big.log")
        filler = "".join(f"{i:08d} 정보 작업 처리 완료 상태 정상 id={i * 7}\n" for i in range(1000))
        with open(self.log, "wb") as f:
            f.write(cp949("첫 줄\n둘째 줄\n바늘 셋째 줄에만 있음\n"))
            data = cp949(filler)
            while f.tell() < 20 << 20:
                f.write(data)
            f.write(cp949("마지막 줄\n"))
        self.app.start(self.log)
        self.app.wait_display(lambda t: t.endswith("마지막 줄\n"), "the tail")

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def selection(self):
        """The selection by Ctrl+C; empty while nothing is selected (the
        search under way dropped the old selection)."""
        return self.app.copy_or_empty(timeout=1)

    def test_the_only_match_near_the_files_start_is_found_and_loaded(self):
        self.app.click(400, 300)
        self.app.key("ctrl+f")
        self.app.wait_dialog(FIND_TITLE)
        self.app.type("바늘")
        self.app.key("Return")
        self.app.wait_dialog_closed(FIND_TITLE)
        wait_for(lambda: self.app.focused_window() == self.app.main_window(), "the focus back in the main window")
        # The hit is selected once the text from its line on is put above.
        wait_for(lambda: self.selection() == "바늘", "the match near the file's start", timeout=60)
        self.app.key("shift+End")
        wait_for(lambda: self.selection() == "바늘 셋째 줄에만 있음", "the rest of its line")
        self.app.shot("find-in-file.png")
        # Looking up from it: the two lines before it are there too.
        self.app.key("Home")
        self.app.key("Up")
        self.app.key("shift+End")
        wait_for(lambda: self.selection() == "둘째 줄", "the line before the match")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
