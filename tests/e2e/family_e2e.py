#!/usr/bin/env python3
"""A window on a family of files (a pattern such as logs/app-*.log), end to
end on a private X server: opened from the command line, it follows the
newest matching file and switches when a newer one appears; its caption
names the pattern and the file followed now, its tab keeps the pattern's
title and its tooltip follows the switch. A pattern handed to the running
instance arrives as a pattern; one that matches nothing waits.

The tab's title is told by its ink: the dark pixels of the tab row stay the
same across a switch. The tooltip is told by its window: hovering the tab
shows one, wider once the followed file's name is longer.
Set SKARVO_E2E_SCREENSHOTS to a folder to keep screenshots.
Usage: family_e2e.py PATH_TO_SKARVO"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import (TAB_BAND_BOTTOM, TAB_BAND_TOP, Skarvo, new_workdir, remove_workdir,  # noqa: E402
                           run_module, wait_for)

BINARY = None
XSERVER = None

FOLLOWED = " — 지금 따라가는 파일: "
NO_MATCH = " — 맞는 파일 없음"


def write(path, text, mtime):
    """A log in code page 949, the encoding a window reads by default."""
    with open(path, "wb") as f:
        f.write(text.encode("cp949"))
    os.utime(path, (mtime, mtime))


class FamilyE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.logs = os.path.join(self.work, "logs")
        os.makedirs(self.logs)
        self.pattern = os.path.join(self.logs, "app-*.log")
        self.app.write_profile({"SETUP": {"INTERVAL": 300}})

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)


    def mouse_off_the_tabs(self):
        """The pointer over the display, so no tab is drawn hot."""
        self.app.xdo("mousemove", "--window", self.app.main_window(), "600", "400")

    def tab_ink(self):
        """The dark pixels of the tab row's left half: the tabs' titles."""
        _, _, width, _ = self.app.geometry()
        rows = self.app.pixels(0, TAB_BAND_TOP, width // 2, TAB_BAND_BOTTOM - TAB_BAND_TOP)
        return frozenset((x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if max(p) < 110)

    def tooltip_width(self, tab_x):
        """Hovers the tab until its tooltip shows; the tooltip window's width."""
        self.mouse_off_the_tabs()
        before = set(self.app.windows(named=False))
        self.app.xdo("mousemove", "--window", self.app.main_window(), str(tab_x), "66")
        new = wait_for(lambda: set(self.app.windows(named=False)) - before, "the tab's tooltip")
        out = self.app.xdo("getwindowgeometry", "--shell", sorted(new)[0])
        width = int(dict(line.split("=", 1) for line in out.splitlines() if "=" in line)["WIDTH"])
        self.app.shot("family-tooltip-%d.png" % width)
        self.mouse_off_the_tabs()
        wait_for(lambda: not (set(self.app.windows(named=False)) - before), "the tooltip gone")
        return width

    def test_follows_the_newest_file_and_switches_to_a_newer_one(self):
        write(os.path.join(self.logs, "app-1.log"), "어제의 줄\n", 1_700_000_000)
        write(os.path.join(self.logs, "other.log"), "not in the family\n", 1_800_000_000)
        self.app.start(self.pattern)
        self.app.wait_title("Skarvo - " + self.pattern + FOLLOWED + "app-1.log")
        self.app.wait_display(lambda t: t == "어제의 줄\n", "the first file's text")
        tabs = self.app.wait_tabs(1, "one tab")
        self.mouse_off_the_tabs()
        ink = wait_for(self.tab_ink, "the tab's title")
        narrow = self.tooltip_width(tabs[0] + 30)
        self.app.shot("family-before.png")

        # Today's file appears: within a look or two the window follows it,
        # with a full load of its text.
        write(os.path.join(self.logs, "app-20261217.log"), "오늘의 첫 줄\n오늘의 둘째 줄\n", 1_750_000_000)
        self.app.wait_title("Skarvo - " + self.pattern + FOLLOWED + "app-20261217.log", timeout=30)
        self.app.wait_display(lambda t: t == "오늘의 첫 줄\n오늘의 둘째 줄\n", "today's file, loaded whole")
        self.mouse_off_the_tabs()
        self.assertEqual(self.app.tab_centres(), tabs)
        # The tab still shows the pattern's title; the tooltip grew by the
        # longer name.
        wait_for(lambda: self.tab_ink() == ink, "the tab's title unchanged")
        wait_for(lambda: self.tooltip_width(tabs[0] + 30) > narrow, "a wider tooltip")
        self.app.shot("family-after.png")

        # And it goes on following the new file.
        with open(os.path.join(self.logs, "app-20261217.log"), "ab") as f:
            f.write("오늘의 셋째 줄\n".encode("cp949"))
        self.app.wait_display(lambda t: t.endswith("오늘의 셋째 줄\n"), "the appended line")

    def test_a_pattern_handed_over_arrives_as_a_pattern_and_waits_for_a_match(self):
        write(os.path.join(self.logs, "app-1.log"), "one\n", 1_700_000_000)
        self.app.start(self.pattern)
        self.app.wait_title("Skarvo - " + self.pattern + FOLLOWED + "app-1.log")
        self.app.wait_tabs(1, "one tab")
        # The same pattern again, from a second start: its window, no other.
        self.assertEqual(self.app.run_second(self.pattern), 0)
        # Another, which matches nothing yet: a window in the missing state.
        other = os.path.join(self.logs, "server.log.?")
        self.assertEqual(self.app.run_second(other), 0)
        self.app.wait_title("Skarvo - " + other + NO_MATCH)
        self.app.wait_tabs(2, "two tabs")
        # Empty, as for a missing file.
        self.assertEqual(self.app.display_text(), "")
        self.app.shot("family-no-match.png")
        write(os.path.join(self.logs, "server.log.1"), "the first match\n", 1_700_000_000)
        self.app.wait_title("Skarvo - " + other + FOLLOWED + "server.log.1")
        self.app.wait_display(lambda t: t == "the first match\n", "the first match's text")
        # Both patterns are in the recent list, as they were given.
        self.assertEqual(self.app.quit(), 0)
        recent = self.app.profile().get("Recent File List", {})
        self.assertEqual(recent.get("File1"), other)
        self.assertEqual(recent.get("File2"), self.pattern)

    def test_file_menu_opens_a_pattern_from_its_dialog(self):
        write(os.path.join(self.logs, "app-1.log"), "from the menu\n", 1_700_000_000)
        self.app.start()
        self.app.open_menu("alt+f")
        self.app.key("p")  # 패턴으로 열기(&P)...
        self.app.wait_dialog("패턴으로 열기")
        # The folder first (its field has the focus), then past 찾아보기...
        # to the name pattern.
        self.app.key("ctrl+a")
        self.app.type(self.logs)
        self.app.key("Tab", "Tab", "ctrl+a")
        self.app.type("app-*.log")
        self.app.shot("family-open-dialog.png")
        self.app.key("Return")
        self.app.wait_dialog_closed("패턴으로 열기")
        self.app.wait_title("Skarvo - " + self.pattern + FOLLOWED + "app-1.log")
        self.app.wait_display(lambda t: t == "from the menu\n", "the newest file's text")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
