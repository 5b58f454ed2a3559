#!/usr/bin/env python3
"""The main window's details as a user meets them, on a private X server:
the clipboard keys follow the keyboard focus, a placement stored off every
screen gives way to the default one, the status bar shows a size past
4 GiB and the count 20 whole, the font size is held to its range, an open
file opened again keeps the recent files as they were, "Always on top"
keeps the very same X window, the lock-key indicators follow the keyboard,
and Ctrl+F6 / Ctrl+Tab go round the windows.

How it is observed: the clipboard (xclip), window ids, titles and
geometry (xdotool), the profile file, and the status bar's pixels (import):
text there is drawn near black, so the columns holding such pixels are the
glyphs. Set SKARVO_E2E_SCREENSHOTS to a folder to keep the status bar's
picture. Usage: window_details_e2e.py PATH_TO_SKARVO"""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, cp949, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

LOG = "first line\nsecond line\n"
# The height of the status bar's band that holds text, above the window's
# bottom edge.
BAR_TOP = 22
BAR_BOTTOM = 3
# The always-on-top check box, on the toolbar row right of the main bar.
TOPMOST_X = 318
TOOLBAR_Y = 34


def black(rgb):
    """Text drawn in the window text colour; the panes' outlines are lighter."""
    return sum(rgb) < 300


def runs(columns, gap=1):
    """Consecutive x values joined into [first, last] runs."""
    out = []
    for x in columns:
        if out and x - out[-1][1] <= gap:
            out[-1][1] = x
        else:
            out.append([x, x])
    return out


class Indicators:
    """Sets a keyboard indicator the way a lock key would, for the one lock
    key (Scroll Lock) that the X server's default keyboard never locks."""

    def __init__(self, display):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XkbSetNamedIndicator.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_int, ctypes.c_void_p]
        self.lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open " + display)

    def set(self, name, on):
        atom = self.lib.XInternAtom(self.dpy, name.encode(), 0)
        self.lib.XkbSetNamedIndicator(self.dpy, atom, 1, 1 if on else 0, 0, None)
        self.lib.XSync(self.dpy, 0)

    def close(self):
        self.lib.XCloseDisplay(self.dpy)


class WindowDetailsE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.profile = {"SETUP": {"INTERVAL": 300}}
        self.log = self.file("details.log", LOG)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def file(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(cp949(text))
        return path

    def start(self, *files):
        self.app.write_profile(self.profile)
        self.app.start(*files)

    # -- the status bar's pixels ------------------------------------------
    def bar_rows(self):
        _, _, width, height = self.app.geometry()
        return self.app.pixels(0, height - BAR_TOP, width, BAR_TOP - BAR_BOTTOM)

    def glyph_columns(self, rows, left=0, right=None):
        """Columns between left and right holding text pixels."""
        right = len(rows[0]) if right is None else right
        return [x for x in range(left, right) if any(black(row[x]) for row in rows)]

    def glyph_height(self, rows, run):
        """How many rows a run of glyph columns spans, top to bottom."""
        hit = [y for y, row in enumerate(rows) if any(black(row[x]) for x in range(run[0], run[1] + 1))]
        return hit[-1] - hit[0] + 1 if hit else 0

    def stable_bar(self):
        """The bar's pixels once two grabs in a row agree."""
        last = [None]

        def settled():
            rows = self.bar_rows()
            same = rows == last[0]
            last[0] = rows
            return rows if same else None
        return wait_for(settled, "the status bar to settle", step=0.3)

    # -- keys and windows -------------------------------------------------
    def click_filter_edit(self):
        _, _, _, height = self.app.geometry()
        self.app.click(150, height - 11)

    def copied(self, *keys):
        """Empties the clipboard, presses keys, and returns what they put on it."""
        self.app.clear_clipboard()
        self.app.key(*keys)
        return wait_for(self.app.clipboard, f"the clipboard after {keys}", timeout=5)

    def all_windows(self):
        """The program's shown windows, titled or not (an open menu has no title)."""
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.proc.pid)],
                           env=self.app.env(), capture_output=True, text=True, timeout=20)
        return set(r.stdout.split())

    def open_menu(self, key):
        before = self.all_windows()
        self.app.key(key)
        wait_for(lambda: self.all_windows() - before, f"the menu of {key}")

    def wait_focused(self, title):
        """The window with this title, once shown and holding the keyboard
        focus. There is no window manager to give a new window the focus, so
        the test does what one would."""
        w = wait_for(lambda: self.app.window_named(title), f"the window {title!r}")

        def focused():
            self.app.xdo("windowfocus", "--sync", w, check=False)
            return self.app.xdo("getwindowfocus", "-f", check=False) == w
        wait_for(focused, f"the window {title!r} with the focus")
        return w

    def type_into_edit(self, text):
        """Types into the focused edit and waits until it holds the text."""
        self.app.type(text)
        wait_for(lambda: self.copied("ctrl+a", "ctrl+c") == text, f"the edit to hold {text!r}")

    # -- the tests --------------------------------------------------------
    def test_ctrl_insert_copies_from_where_the_focus_is(self):
        self.start(self.log)
        self.app.wait_display(lambda t: t == LOG, "the file")
        self.click_filter_edit()
        self.type_into_edit("needle words")
        # Part of the filter text selected: Ctrl+Insert copies that part.
        self.app.key("Home", *["shift+Right"] * 6)
        self.assertEqual(self.copied("ctrl+Insert"), "needle")
        # Shift+Insert pastes into the edit, Shift+Delete cuts from it.
        self.app.set_clipboard("+pasted")
        self.app.key("End", "shift+Insert")
        self.assertEqual(self.copied("ctrl+a", "ctrl+c"), "needle words+pasted")
        self.app.key("End", *["shift+Left"] * 7)
        self.assertEqual(self.copied("shift+Delete"), "+pasted")
        self.assertEqual(self.copied("ctrl+a", "ctrl+Insert"), "needle words")
        # In the display, Ctrl+Insert copies the display's selection.
        self.app.click(400, 300)
        self.app.key("ctrl+Home", "shift+End")
        self.assertEqual(self.copied("ctrl+Insert"), "first line")

    def test_placement_off_every_screen_gives_the_default(self):
        # Closed on a monitor right of this one that is not there now.
        self.profile["윈도우"] = {"LEFT": 3000, "TOP": 100, "RIGHT": 3800, "BOTTOM": 700}
        self.start()
        x, y, width, height = self.app.geometry()
        self.assertTrue(0 <= x < 1280 and 0 <= y < 800, (x, y))
        self.assertLessEqual(x + width, 1280)
        self.assertLessEqual(y + height, 800)
        self.assertEqual(self.app.quit(), 0)
        # Where it really was is what the next start finds.
        stored = self.app.profile()["윈도우"]
        self.assertLess(int(stored["LEFT"]), 1280)

        # Partly on the screen it stays where it was.
        self.profile["윈도우"] = {"LEFT": 900, "TOP": 300, "RIGHT": 1700, "BOTTOM": 900}
        self.start()
        x, y, width, height = self.app.geometry()
        self.assertEqual((x, y), (900, 300))

    def test_status_bar_shows_a_3_gb_size_and_the_count_20_whole(self):
        big = os.path.join(self.work, "big.log")
        subprocess.run(["truncate", "-s", "3G", big], check=True)
        self.profile["상태바"] = {"Filter content count": 20}
        self.start(big)
        self.app.wait_title("Skarvo - " + big)
        rows = self.stable_bar()
        _, _, width, height = self.app.geometry()
        folder = os.environ.get("SKARVO_E2E_SCREENSHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            shot = os.path.join(folder, "status-bar-3g.png")
            subprocess.run(["import", "-window", "root", "-crop", f"{width}x{BAR_TOP + 4}+0+{height - BAR_TOP - 4}",
                            shot], env=self.app.env(), check=True, timeout=30)

        # Right half: only the size, as no lock key is on. "3221225472 bytes"
        # is ten digits, which never touch, and five letters; an 80-pixel
        # pane showed ten digits and a "b".
        size = runs(self.glyph_columns(rows, left=width // 2))
        self.assertGreaterEqual(len(size), 14, size)
        # Left of the middle, after the filter edit: the count's digits, tall
        # glyphs (the spin's arrows are small), both whole: a clipped "2"
        # comes out narrower than the "0".
        digits = [r for r in runs(self.glyph_columns(rows, left=364, right=width // 2))
                  if self.glyph_height(rows, r) >= 5]
        self.assertEqual(len(digits), 2, digits)
        (a0, a1), (b0, b1) = digits
        self.assertLessEqual(abs((a1 - a0) - (b1 - b0)), 2, digits)

    def test_font_size_out_of_range_is_refused(self):
        self.start(self.log)
        self.open_menu("alt+f")
        self.app.key("Down", "Down", "Down", "Return")  # 열기, 패턴으로 열기, 닫기, 환경설정
        self.wait_focused("환경 설정")
        # OK has the focus; five tabs on is the font size.
        self.app.key(*["Tab"] * 5, "ctrl+a", "0", "Return")
        self.wait_focused("Skarvo")
        self.app.key("Return")
        self.wait_focused("환경 설정")
        self.assertNotIn("FONTSIZE", self.app.profile().get("SETUP", {}))
        # The focus is back on the size with its text selected: typing
        # replaces it.
        self.app.key("1", "4", "Return")
        wait_for(lambda: self.app.window_named("환경 설정") is None, "the dialog to close")
        self.assertEqual(wait_for(lambda: self.app.profile().get("SETUP", {}).get("FONTSIZE"), "FONTSIZE"), "14")

    def test_opening_an_open_file_keeps_the_recent_files(self):
        other = self.file("other.log", "other\n")
        self.start(self.log, other)
        self.app.wait_title("Skarvo - " + other)
        # The desktop opens the first file once more: its window comes up.
        self.assertEqual(self.app.run_second(self.log), 0)
        self.app.wait_title("Skarvo - " + self.log)
        self.assertEqual(self.app.quit(), 0)
        recent = self.app.profile()["Recent File List"]
        self.assertEqual((recent["File1"], recent["File2"]), (other, self.log))

    def test_always_on_top_keeps_the_same_window(self):
        self.start(self.log)
        window = self.app.main_window()
        self.app.click(TOPMOST_X, TOOLBAR_Y)
        wait_for(lambda: self.app.profile().get("윈도우", {}).get("Always on Top") == "1", "the switch stored")
        self.assertEqual(self.app.main_window(), window)
        self.app.click(TOPMOST_X, TOOLBAR_Y)
        wait_for(lambda: self.app.profile().get("윈도우", {}).get("Always on Top") == "0", "the switch stored off")
        self.assertEqual(self.app.main_window(), window)
        # The window is the one still shown and still takes keys.
        self.assertEqual(self.app.windows().count(window), 1)
        self.app.click(400, 300)
        self.app.wait_display(lambda t: t == LOG, "the file")

    def test_lock_key_indicators_follow_the_keyboard(self):
        self.start(self.log)
        indicators = Indicators(XSERVER.display)
        try:
            base = self.stable_bar()
            width = len(base[0])

            def lit():
                """The columns that differ from the bar with every key off."""
                rows = self.bar_rows()
                return [x for x in range(width // 2, width) if any(r[x] != b[x] for r, b in zip(rows, base))]

            def region(what):
                cols = wait_for(lit, what, timeout=10)
                return min(cols), max(cols)

            self.app.key("Caps_Lock")
            caps = region("CAP shown")
            self.app.key("Caps_Lock", "Num_Lock")
            num = wait_for(lambda: (lambda c: c and min(c) > caps[1] and c)(lit()), "NUM alone shown", timeout=10)
            self.app.key("Num_Lock")
            wait_for(lambda: not lit(), "nothing shown")
            indicators.set("Scroll Lock", True)
            scroll = wait_for(lambda: (lambda c: c and min(c) > max(num) and c)(lit()), "SCRL shown", timeout=10)
            self.assertGreater(min(scroll), max(num))
            indicators.set("Scroll Lock", False)
            wait_for(lambda: not lit(), "nothing shown again")
        finally:
            indicators.set("Scroll Lock", False)
            indicators.close()

    def test_ctrl_f6_and_ctrl_tab_go_round_the_windows(self):
        b = self.file("b.log", "b\n")
        c = self.file("c.log", "c\n")
        self.start(self.log, b, c)
        self.app.wait_title("Skarvo - " + c)
        self.app.click(400, 300)
        for keys, path in [("ctrl+F6", self.log), ("ctrl+F6", b), ("ctrl+Tab", c), ("ctrl+Tab", self.log),
                           ("ctrl+shift+F6", c), ("ctrl+shift+Tab", b)]:
            self.app.key(keys)
            self.app.wait_title("Skarvo - " + path)


if __name__ == "__main__":
    if not shutil.which("import"):
        sys.exit("ImageMagick's import is needed")
    run_module(sys.modules[__name__])
