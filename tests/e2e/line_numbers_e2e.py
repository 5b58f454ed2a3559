#!/usr/bin/env python3
"""The line numbers in the margin, on the real program and its own X server:
the numbers on screen, read from the screen, are the file's own line numbers
as grep -n gives them, for the tail of a log of some MB (whose earlier lines
are counted off the interface thread), with the filter on (numbers with
gaps), and after the log was rotated.
Usage: line_numbers_e2e.py PATH_TO_SKARVO"""

import os
import random
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import TAB_BAND_BOTTOM, Skarvo, new_workdir, remove_workdir, run_module, wait_for  # noqa: E402

BINARY = None
XSERVER = None

# Large digits read reliably.
FONT_SIZE = 20
WORDS = ["연결", "요청", "처리", "완료", "사용자", "세션", "timeout", "retry", "queue"]


def write_log(path, lines, seed):
    """A CP949 log of lines that start with letters (nothing in the text
    looks like the margin's digits), every 97th one an ERROR."""
    rng = random.Random(seed)
    with open(path, "wb") as f:
        for n in range(1, lines + 1):
            words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 9)))
            f.write(f"msg {'ERROR' if n % 97 == 0 else 'INFO'} {words} id=x{n % 1000}\n".encode("cp949"))


def grep_numbers(path, text):
    """The line numbers grep -n gives for the lines holding text."""
    out = subprocess.run(["grep", "-n", "-a", "-F", text, path], capture_output=True, check=True).stdout
    return [int(line.split(b":", 1)[0]) for line in out.splitlines()]


class LineNumbers(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.log = os.path.join(self.work, "app.log")

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def margin_numbers(self):
        """The numbers the margin shows, top to bottom, read off the screen;
        None while it shows something else (the mark of lines being
        counted)."""
        wx, wy, width, height = self.app.geometry()
        top = TAB_BAND_BOTTOM + 6
        bottom = height - 45
        # Below the last line the margin is empty: it ends where the text
        # area's white begins.
        row = self.app.pixels(0, bottom - 6, 300, 1)[0]
        edge = next((x for x in range(12, 300) if row[x] == (255, 255, 255)), None)
        if edge is None:
            return None
        shot = os.path.join(self.work, "margin.png")
        subprocess.run(["import", "-window", "root", "-crop", f"{edge - 4}x{bottom - top}+{wx + 4}+{wy + top}",
                        "-colorspace", "Gray", "-resize", "200%", shot], env=self.app.env(), check=True,
                       timeout=30)
        out = subprocess.run(["tesseract", shot, "-", "--psm", "6", "-c", "tessedit_char_whitelist=0123456789"],
                             capture_output=True, text=True, timeout=60).stdout
        numbers = [line.strip() for line in out.splitlines() if line.strip()]
        if not numbers or not all(n.isdigit() for n in numbers):
            return None
        return [int(n) for n in numbers]

    def wait_numbers(self, expected, what):
        """Waits until the margin shows the last numbers of expected (at least
        a screenful of them), and returns them."""
        def shown():
            numbers = self.margin_numbers()
            if numbers and len(numbers) >= 8 and numbers == expected[-len(numbers):]:
                return numbers
            return None
        try:
            return wait_for(shown, what, timeout=40, step=0.5)
        except Exception:
            self.fail(f"{what}: the margin shows {self.margin_numbers()}, the file's last numbers are "
                      f"{expected[-20:]}")

    def test_the_tail_the_filter_and_a_rotated_file_show_the_files_own_line_numbers(self):
        write_log(self.log, 90000, 1)  # about 4 MB
        self.app.write_profile({"SETUP": {"INTERVAL": 500, "FONTSIZE": FONT_SIZE}})
        self.app.start(self.log)
        shown = self.wait_numbers(list(range(1, 90001)), "the tail numbered as the file's lines")
        self.assertEqual(shown[-1], 90000)
        self.app.shot("line-numbers-tail.png")

        # Lines written on are numbered on.
        with open(self.log, "ab") as f:
            f.write(b"msg INFO appended\n" * 30)
        self.wait_numbers(list(range(1, 90031)), "appended lines numbered on")

        # Rotated: the new file's tail is counted in the new file.
        os.rename(self.log, self.log + ".1")
        write_log(self.log, 60000, 2)
        self.wait_numbers(list(range(1, 60001)), "the rotated file's own numbers")
        self.app.shot("line-numbers-rotated.png")

    def test_with_the_filter_on_each_line_shows_its_own_number(self):
        write_log(self.log, 90000, 3)
        self.app.write_profile({"SETUP": {"INTERVAL": 500, "FONTSIZE": FONT_SIZE},
                                "상태바": {"Filter check": 1, "Filter content": "ERROR",
                                         "Filter content count": 0}})
        self.app.start(self.log)
        expected = grep_numbers(self.log, "ERROR")
        shown = self.wait_numbers(expected, "the filtered lines with their grep -n numbers")
        self.assertTrue(all(b - a == 97 for a, b in zip(shown, shown[1:])), shown)
        self.app.shot("line-numbers-filter.png")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
