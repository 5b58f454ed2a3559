#!/usr/bin/env python3
"""The display's colours end to end on a private X server: the filter text
red on every line of an ordinary log (URLs, globs, quotes and all), no line
turned green, and the 강조 규칙 dialog: a rule added shows at once, is stored
and is back after a restart; a broken expression is refused.

Colours are read from the screen's pixels: red text is a run of rows with
strongly red pixels, a whole-line rule's background fills its line to the
right edge, where no text is. Set SKARVO_E2E_SCREENSHOTS to a folder to keep
screenshots. Usage: colours_e2e.py PATH_TO_SKARVO"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

SEVEN = """2026-12-17 10:00:01 INFO GET http://example.com/api ERROR after url
2026-12-17 10:00:02 WARN can't connect to db ERROR after apostrophe
2026-12-17 10:00:03 INFO path /var/log/*.gz rotated ERROR here
2026-12-17 10:00:04 INFO next line should be plain ERROR
2026-12-17 10:00:05 INFO "quoted ERROR" and ERROR outside
2026-12-17 10:00:06 INFO #include-like line ERROR
2026-12-17 10:00:07 INFO done */ ERROR end
2026-12-17 10:00:08 INFO a quiet line
"""

# The text area's band in a fresh main window: below the tab row, above
# the status bar.
TOP, BOTTOM = 84, 300
NEW_RULE_BACK = (0xCC, 0xE5, 0xFF)


def near(a, b, tolerance=6):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def bands(flags):
    """The number of runs of true values."""
    return sum(1 for i, f in enumerate(flags) if f and (i == 0 or not flags[i - 1]))


class ColoursE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.log = os.path.join(self.work, "seven.log")
        with open(self.log, "w", encoding="utf-8") as f:
            f.write(SEVEN)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def start(self):
        self.app.start(self.log)
        self.app.wait_title("Skarvo - " + self.log)
        self.app.wait_display(lambda t: "a quiet line" in t, "the file shown")
        # Reading the text selected it all; the selection has colours of its
        # own.
        self.app.key("ctrl+End")

    def rows(self):
        width = self.app.geometry()[2]
        return self.app.pixels(60, TOP, width - 110, BOTTOM - TOP)

    def right_edge(self):
        """The colour at the right of each row, where no text reaches."""
        return [row[-1] for row in self.rows()]

    def open_rules(self):
        self.app.focus()
        self.app.open_menu("alt+f")
        # 열기, 패턴으로 열기, 닫기, 환경설정, 강조 규칙...
        self.app.key("Down", "Down", "Down", "Down", "Return")
        self.app.wait_dialog("강조 규칙")

    def test_filter_red_on_every_line_and_no_green(self):
        self.app.write_profile({"상태바": {"Filter check": 0, "Filter content": "ERROR"},
                                "SETUP": {"ENCODING": "UTF-8"}, "화면": {"DARK": 0}})
        self.start()

        def red_lines():
            rows = self.rows()
            red = [any(r > 150 and g < 90 and b < 90 for r, g, b in row) for row in rows]
            return bands(red) if bands(red) == 7 else None
        wait_for(red_lines, "the filter red on each of the seven lines")
        rows = self.rows()
        green = [(x, y) for y, row in enumerate(rows) for x, (r, g, b) in enumerate(row)
                 if g > r + 60 and g > b + 60]
        self.assertEqual(green, [], "green text on the screen")
        self.app.shot("colours-light.png")

    def test_a_rule_added_in_the_dialog_shows_is_stored_and_comes_back(self):
        self.app.write_profile({"상태바": {"Filter check": 0, "Filter content": ""},
                                "SETUP": {"ENCODING": "UTF-8"}, "화면": {"DARK": 0}})
        self.start()
        self.assertFalse(any(near(c, NEW_RULE_BACK) for c in self.right_edge()))

        self.open_rules()
        self.app.key("alt+a")  # 추가: a new rule, the pattern edit focused
        time.sleep(0.5)
        self.app.type("quiet line")
        wait_for(lambda: any(near(c, NEW_RULE_BACK) for c in self.right_edge()),
                 "the new rule shown in the window while the dialog is open")
        self.app.shot("colours-rules-dialog.png")
        self.app.key("Return")
        self.app.wait_dialog_closed("강조 규칙")
        rules = self.app.profile().get("강조 규칙", {})
        self.assertEqual(rules.get("COUNT"), "3")
        self.assertEqual(rules.get("3 PATTERN"), "quiet line")

        # A broken expression: the dialog refuses to close on it.
        self.open_rules()
        self.app.key("alt+a")
        time.sleep(0.5)
        self.app.type("(")
        self.app.key("alt+r")  # 정규식
        time.sleep(0.5)
        self.app.key("Return")
        time.sleep(1.0)
        self.assertIsNotNone(self.app.window_named("강조 규칙"), "a broken expression was accepted")
        self.app.key("Escape")
        self.app.wait_dialog_closed("강조 규칙")
        self.assertEqual(self.app.profile().get("강조 규칙", {}).get("COUNT"), "3")

        # Started again, the rule is back.
        self.app.kill()
        self.start()
        wait_for(lambda: any(near(c, NEW_RULE_BACK) for c in self.right_edge()), "the rule back after a restart")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
