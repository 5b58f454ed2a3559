#!/usr/bin/env python3
"""Opening files and finding one's way between their windows, end to end on
a private X server: the Open dialog in Korean, starting in the folder of the
file opened last and taking several files; tabs in the order the files were
opened; the window menu's list of windows; Ctrl+F4 and a tab's middle click
closing a window.

How it is observed: the dialog's caption (Qt's own "Open", in Korean "열기"
once Qt's Korean catalogue is loaded); the main window's title, "Skarvo -
<path>", for the active window; the tabs' document icons for where the tabs
are (the driver's tab_centres).
Set SKARVO_E2E_SCREENSHOTS to a folder to keep screenshots of the dialog,
the window menu and the empty window.
Usage: open_and_windows_e2e.py PATH_TO_SKARVO"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

OPEN_DIALOG = "열기"


class OpenAndWindowsE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.app.write_profile({"SETUP": {"INTERVAL": 300}})
        self.logs = os.path.join(self.work, "logs")
        os.makedirs(self.logs)
        self.files = {}
        for name in ("A.log", "B.log", "C.log"):
            path = os.path.join(self.logs, name)
            with open(path, "w") as f:
                f.write(name + " line\n")
            self.files[name] = path

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def title_of(self, name):
        return "Skarvo - " + self.files[name]

    def test_the_open_dialog_is_korean_starts_where_the_last_file_was_and_takes_several(self):
        # Started elsewhere: the working folder is not the logs' folder.
        self.app.start(self.files["A.log"])
        self.app.wait_title(self.title_of("A.log"))
        self.app.key("ctrl+o")
        self.app.wait_dialog(OPEN_DIALOG)
        self.app.shot("open-dialog.png")
        # Names alone: they are looked for in the folder the dialog shows.
        self.app.type('"B.log" "C.log"')
        self.app.key("Return")
        self.app.wait_dialog_closed(OPEN_DIALOG)
        self.app.wait_title(self.title_of("C.log"))
        self.app.wait_tabs(3, "a tab for each file")

    def test_tabs_follow_the_command_line_and_ctrl_f4_and_the_middle_button_close(self):
        self.app.start(self.files["A.log"], self.files["B.log"], self.files["C.log"])
        self.app.wait_title(self.title_of("C.log"))
        tabs = self.app.wait_tabs(3, "three tabs")
        self.app.shot("tabs-in-order.png")
        # The first tab is A's, the second B's.
        self.app.click(tabs[0], 66)
        self.app.wait_title(self.title_of("A.log"))
        self.app.click(tabs[1], 66)
        self.app.wait_title(self.title_of("B.log"))

        # Ctrl+F4 closes the active window, and only it.
        self.app.key("ctrl+F4")
        tabs = self.app.wait_tabs(2, "two tabs left")
        wait_for(lambda: self.app.title() in (self.title_of("A.log"), self.title_of("C.log")),
                 "another window active")

        # A middle click on the first tab (A's) closes it.
        w = self.app.main_window()
        self.app.xdo("mousemove", "--window", w, str(tabs[0]), "66")
        self.app.xdo("click", "2")
        self.app.wait_tabs(1, "one tab left")
        self.app.wait_title(self.title_of("C.log"))

        # The last one closed: the empty window says what to do.
        self.app.key("ctrl+F4")
        self.app.wait_title("Skarvo")
        self.app.shot("empty-window.png")

    def test_the_window_menu_lists_the_windows_and_activates_the_one_chosen(self):
        self.app.start(self.files["A.log"], self.files["B.log"])
        self.app.wait_title(self.title_of("B.log"))
        self.app.open_menu("alt+w")
        self.app.shot("window-menu.png")
        self.app.key("1")
        self.app.wait_title(self.title_of("A.log"))
        self.app.open_menu("alt+w")
        self.app.key("2")
        self.app.wait_title(self.title_of("B.log"))


if __name__ == "__main__":
    run_module(sys.modules[__name__])
