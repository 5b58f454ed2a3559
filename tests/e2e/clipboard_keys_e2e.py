#!/usr/bin/env python3
"""The clipboard keys from a real keyboard (X key events with the keyboard's
own key codes, typed by xdotool on a private X server): in the status bar's
filter edit they edit that text, in the log display Ctrl+C copies the
selection and Ctrl+V, taken by the frame's accelerators, pastes nothing.
Observed through the clipboard (xclip) and the stored filter text.
Usage: clipboard_keys_e2e.py PATH_TO_SKARVO"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, cp949, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

LOG = "first line\nsecond line\n"


class ClipboardKeysE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.app.write_profile({"SETUP": {"INTERVAL": 300}})
        self.log = os.path.join(self.work, "keys.log")
        with open(self.log, "wb") as f:
            f.write(cp949(LOG))
        self.app.start(self.log)
        self.app.wait_display(lambda t: t == LOG, "the file")

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def click_filter_edit(self):
        _, _, _, height = self.app.geometry()
        self.app.click(150, height - 11)

    def copied(self, *keys):
        """Empties the clipboard, presses keys, and returns what they put on it."""
        self.app.clear_clipboard()
        self.app.key(*keys)
        return wait_for(self.app.clipboard, f"the clipboard after {keys}", timeout=5)

    def test_clipboard_keys_edit_the_filter_text(self):
        self.click_filter_edit()
        self.app.type("timeout 오류")
        self.assertEqual(self.copied("ctrl+a", "ctrl+c"), "timeout 오류")
        # Cut empties the edit; undo brings the text back; paste at its end
        # doubles it.
        self.assertEqual(self.copied("ctrl+a", "ctrl+x"), "timeout 오류")
        self.app.key("ctrl+z", "End", "ctrl+v")
        self.assertEqual(self.copied("ctrl+a", "ctrl+c"), "timeout 오류timeout 오류")
        # Text from another program pastes over the selection.
        self.app.set_clipboard("from elsewhere")
        self.app.key("ctrl+a", "ctrl+v")
        self.assertEqual(self.copied("ctrl+a", "ctrl+c"), "from elsewhere")
        # The frame stores what the edit holds, so none of these keys went
        # anywhere else on the way.
        self.assertEqual(self.app.quit(), 0)
        self.assertEqual(self.app.profile()["상태바"]["Filter content"], "from elsewhere")

    def test_display_copies_its_selection_and_pastes_nothing(self):
        # Some text in the filter edit, then the focus back to the display.
        self.click_filter_edit()
        self.app.type("edit text")
        self.app.click(400, 300)
        self.app.key("ctrl+Home", "shift+End")
        self.assertEqual(self.copied("ctrl+c"), "first line")

        self.app.set_clipboard("pasted\n")
        self.app.key("ctrl+End", "ctrl+v")
        # Several poll intervals pass without the pasted text showing up.
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            self.assertEqual(self.app.display_text(), LOG, "Ctrl+V changed the display")
            self.app.key("ctrl+End")
        # Nor did it go into the filter edit, which no longer has the focus.
        self.click_filter_edit()
        self.assertEqual(self.copied("ctrl+a", "ctrl+c"), "edit text")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
