#!/usr/bin/env python3
"""The tab strip, end to end: three files open (two of them with the same
name in different folders), their tabs clicked and double-clicked with the
mouse on a private X server.

How it is observed:
- where the tabs are: the coloured runs of columns in the band of the tab
  row, each a tab's document icon (the driver's tab_centres);
- which child is active: the main window's title, "Skarvo - <path>";
- whether the children are maximised: a maximised child puts its minimise,
  restore and close buttons at the right end of the menu bar, and fills the
  client area; restored children leave the MDI client's background showing
  around them.
Set SKARVO_E2E_SCREENSHOTS to a folder to keep a screenshot of the tabs.
Usage: tabs_e2e.py PATH_TO_SKARVO"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import (Skarvo, TAB_BAND_TOP, TAB_BAND_BOTTOM, new_workdir, remove_workdir,  # noqa: E402
                           wait_for, run_module)

BINARY = None
XSERVER = None

# The right end of the menu bar, where a maximised child's buttons sit.
MENU_CORNER_WIDTH = 60
MENU_HEIGHT = 18


def dark(rgb):
    """Darker than any bar background: the lines of a button or a glyph."""
    return sum(rgb) < 600


class TabsE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.app.write_profile({"SETUP": {"INTERVAL": 300}})
        self.files = []
        for folder, name, text in [("a", "app.log", "alpha\n"), ("b", "app.log", "beta\n"),
                                   (".", "other.log", "gamma\n")]:
            os.makedirs(os.path.join(self.work, folder), exist_ok=True)
            path = os.path.normpath(os.path.join(self.work, folder, name))
            with open(path, "w") as f:
                f.write(text)
            self.files.append(path)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def title_of(self, path):
        return "Skarvo - " + path

    def maximised_buttons_shown(self):
        _, _, width, _ = self.app.geometry()
        rows = self.app.pixels(width - MENU_CORNER_WIDTH, 0, MENU_CORNER_WIDTH, MENU_HEIGHT)
        return sum(dark(p) for row in rows for p in row) > 20

    def client_samples(self):
        """A grid of pixels over the MDI client, below the tab row."""
        _, _, width, height = self.app.geometry()
        top, bottom = TAB_BAND_BOTTOM + 20, height - 45
        rows = self.app.pixels(20, top, width - 40, bottom - top)
        return [row[x] for row in rows[::20] for x in range(0, len(row), 20)]

    def test_three_tabs_click_and_double_click(self):
        self.app.start(self.files[0])
        self.app.wait_title(self.title_of(self.files[0]))
        for path in self.files[1:]:
            self.assertEqual(self.app.run_second(path), 0)
            self.app.wait_title(self.title_of(path))

        # Three tabs, one per window, even with two names alike.
        tabs = self.app.wait_tabs(3, "three tabs")
        self.app.shot("tabs-e2e.png")
        y = (TAB_BAND_TOP + TAB_BAND_BOTTOM) // 2

        # A click on a tab activates its window, whichever it is.
        for index in (0, 2, 1, 0):
            with self.subTest(click=index):
                self.app.click(tabs[index], y)
                self.app.wait_title(self.title_of(self.files[index]))
        wait_for(self.maximised_buttons_shown, "the maximised child's buttons in the menu bar")

        # Double-clicking the active, maximised child's tab restores it: the
        # buttons leave the menu bar and the MDI client shows around the
        # children, which keep a size of their own to show their text in.
        self.app.double_click(tabs[0], y)
        wait_for(lambda: not self.maximised_buttons_shown(), "the restored children")
        self.app.wait_title(self.title_of(self.files[0]))
        samples = self.client_samples()
        # The MDI client's background, a plain mid grey, shows beside the
        # children; it is the one colour of that kind that covers a fair
        # part of the client.
        greys = [p for p in samples if p[0] == p[1] == p[2] and 100 <= p[0] <= 200]
        self.assertTrue(greys, "no background between the restored children")
        background = max(set(greys), key=greys.count)
        share = samples.count(background) / len(samples)
        self.assertGreater(share, 0.05, "no background between the restored children")
        self.assertLess(share, 0.75, "the restored children cover next to nothing of the client area")

        # Double-clicking the tab of a child that is not maximised (the
        # first click activates it) maximises it.
        self.app.double_click(tabs[2], y)
        self.app.wait_title(self.title_of(self.files[2]))
        wait_for(self.maximised_buttons_shown, "the maximised child")
        wait_for(lambda: background not in self.client_samples(), "the maximised child over the whole client")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
