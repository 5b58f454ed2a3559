#!/usr/bin/env python3
"""A write shows at once: on a local file system the program is told of
changes to a followed file and its folder, and polls then rather than at
its interval. Run with the longest interval (10 s), so that what shows in a
few seconds was shown because the system told of it.
Usage: watch_e2e.py PATH_TO_SKARVO"""

import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, new_workdir, remove_workdir, run_module, wait_for  # noqa: E402

BINARY = None
XSERVER = None

INTERVAL_MS = 10000
# Well before the interval, with room for a loaded machine.
SOON = 6


def append(path, data):
    with open(path, "ab") as f:
        f.write(data)


class WatchE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.log = os.path.join(self.work, "app.log")
        with open(self.log, "wb") as f:
            f.write(b"first\n")
        self.app.write_profile({"SETUP": {"INTERVAL": INTERVAL_MS}})
        self.app.start(self.log)
        self.app.wait_title("Skarvo - " + self.log)
        self.app.wait_display(lambda t: t == "first\n", "the first line")
        # Past the second in which a change time still counts as unsettled,
        # so that no poll was left running from the start.
        time.sleep(1.2)

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)

    def test_single_lines_show_well_before_the_interval(self):
        shown = "first\n"
        for i in range(3):
            line = f"line {i} written after the poll\n"
            append(self.log, line.encode())
            shown += line
            self.app.wait_display(lambda t: t == shown, f"line {i}", timeout=SOON)
            self.app.shot(f"watch-line-{i}.png")

    def test_rotation_deletion_and_copytruncate_are_seen_at_once(self):
        rotated = self.log + ".1"
        # Rotation by rename, the new file created under the name.
        os.rename(self.log, rotated)
        with open(self.log, "wb") as f:
            f.write(b"new file\n")
        self.app.wait_display(lambda t: t == "new file\n", "the new file", timeout=SOON)
        # The old file is not followed any more.
        append(rotated, b"late write to the old file\n")
        append(self.log, b"second line\n")
        self.app.wait_display(lambda t: t == "new file\nsecond line\n", "the new file's next line",
                              timeout=SOON)
        # Deleted: the display empties; created again, it is shown.
        os.unlink(self.log)
        wait_for(lambda: self.app.display_text() == "", "the empty display", timeout=SOON, step=0.4)
        with open(self.log, "wb") as f:
            f.write(b"back again\n")
        self.app.wait_display(lambda t: t == "back again\n", "the file back", timeout=SOON)
        # Copy and truncate, the writer writing straight after.
        shutil.copyfile(self.log, rotated)
        with open(self.log, "r+b") as f:
            f.truncate(0)
        append(self.log, b"after the truncation\n")
        self.app.wait_display(lambda t: t == "after the truncation\n", "the truncated file's new line",
                              timeout=SOON)


if __name__ == "__main__":
    run_module(sys.modules[__name__])
