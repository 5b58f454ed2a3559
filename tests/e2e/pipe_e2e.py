#!/usr/bin/env python3
"""Standard input followed as a file, end to end on a private X server:
`command | skarvo -` spools its input into the user's cache folder and a
window titled "표준 입력 (HH:MM:SS)" follows the spool. Also the command line's
own options. Each test has its own profile, runtime and cache folders.
Set SKARVO_E2E_SCREENSHOTS to a folder to keep screenshots.
Usage: pipe_e2e.py PATH_TO_SKARVO"""

import os
import re
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

TITLE = re.compile(r"^Skarvo - 표준 입력 \((\d\d):(\d\d):(\d\d)\)$")
SPOOL = re.compile(r"^stdin-\d{8}-\d{6}-\d+-[0-9a-z]{6}\.spool$")
MB = 1024 * 1024


def numbered_lines(start, size):
    """Lines that each say where they stand, so a lost or doubled piece shows."""
    out, i = [], start
    total = 0
    while total < size:
        line = f"{i:08d} 표준 입력 줄 {'x' * (i % 37)}\n"
        out.append(line)
        total += len(line.encode("utf-8"))
        i += 1
    return "".join(out), i


class Feeder:
    """Writes to a process's standard input from a thread of its own, so the
    test goes on while the pipe is full."""

    def __init__(self, pipe):
        self.pipe = pipe
        self.thread = None

    def write(self, data):
        self.join()
        self.thread = threading.Thread(target=lambda: (self.pipe.write(data), self.pipe.flush()))
        self.thread.start()

    def join(self):
        if self.thread:
            self.thread.join(timeout=120)
            assert not self.thread.is_alive(), "the pipe was not read"
            self.thread = None

    def close(self):
        self.join()
        self.pipe.close()


class PipeE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.spools = os.path.join(self.app.cache, "skarvo", "spool")
        self.others = []

    def tearDown(self):
        for proc in self.others:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        self.app.kill()
        remove_workdir(self.work)


    def spool_files(self):
        if not os.path.isdir(self.spools):
            return []
        return sorted(os.listdir(self.spools))

    def fast_profile(self):
        # The largest read per tick and the shortest tick: megabytes show in
        # seconds.
        self.app.write_profile({"SETUP": {"INTERVAL": 500, "BUFFERSIZE": 1000000, "ENCODING": "UTF-8"}})

    def wait_stdin_title(self):
        return wait_for(lambda: TITLE.match(self.app.title() or ""), "a window titled 표준 입력")

    def close_active_window(self):
        self.app.focus()
        self.app.open_menu("alt+f")
        self.app.key("c")

    def tab_tooltip_width(self, index, count):
        """Hovers the tab and returns the width of the tooltip that comes up
        (the pointer first goes where no tooltip is, so the one that shows is
        shown anew, with the tab's text of now)."""
        main = self.app.main_window()
        self.app.xdo("mousemove", "--window", main, "400", "300")
        wait_for(lambda: not self.tooltips(), "no tooltip")
        centres = self.app.wait_tabs(count, f"{count} tabs")
        before = set(self.app.windows(named=False))
        self.app.xdo("mousemove", "--window", main, str(centres[index]), "66")
        tip = wait_for(lambda: set(self.app.windows(named=False)) - before, "the tab's tooltip")
        out = self.app.xdo("getwindowgeometry", "--shell", tip.pop())
        return int(dict(line.split("=", 1) for line in out.splitlines() if "=" in line)["WIDTH"])

    def tooltips(self):
        main = self.app.main_window()
        return [w for w in self.app.windows(named=False) if w != main and not self.app.title(w)]

    def wait_broken_pipe(self, pipe):
        """Writes into the pipe until the writing fails as nobody reads it."""
        def broken():
            try:
                pipe.write(b"x" * 65536)
                pipe.flush()
                return False
            except BrokenPipeError:
                return True
        wait_for(broken, "a broken pipe")

    def second_start(self, stdin):
        proc = subprocess.Popen([self.app.binary, "-"], env=self.app.env(), stdin=stdin,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.others.append(proc)
        return proc

    def test_several_megabytes_through_a_pipe_show_every_byte_once(self):
        self.fast_profile()
        proc = self.app.start("-", stdin=subprocess.PIPE)
        match = self.wait_stdin_title()
        # The title tells the start time; the spool is named after it.
        files = self.spool_files()
        self.assertEqual(len(files), 1, files)
        self.assertTrue(SPOOL.match(files[0]), files[0])
        self.assertEqual(files[0][15:21], "".join(match.groups()))
        spool = os.path.join(self.spools, files[0])
        self.assertEqual(os.stat(self.spools).st_mode & 0o777, 0o700)
        self.assertEqual(os.stat(spool).st_mode & 0o777, 0o600)

        feeder = Feeder(proc.stdin)
        first, n = numbered_lines(0, 3 * MB)
        feeder.write(first.encode("utf-8"))
        feeder.join()
        second, _ = numbered_lines(n, 2 * MB)
        feeder.write(second.encode("utf-8"))
        feeder.close()
        expected = first + second
        wait_for(lambda: os.path.getsize(spool) == len(expected.encode("utf-8")), "the whole input spooled")
        text = self.app.whole_text(expected, "the last line shown", timeout=60)
        self.assertEqual(text, expected, "every byte shown once, in order")
        self.app.shot("pipe-window.png")
        # The input has ended; the window keeps what it has.
        self.assertEqual(self.app.display_text(), expected)
        self.assertIsNone(proc.poll(), "the program ended with its input")

        # Closing the window of an ended input removes its spool; the
        # program goes on.
        self.close_active_window()
        wait_for(lambda: self.spool_files() == [], "the spool removed")
        self.app.wait_title("Skarvo")
        self.assertIsNone(proc.poll())

    def test_a_second_start_hands_its_input_over_and_ends_with_it(self):
        self.fast_profile()
        log = os.path.join(self.work, "app.log")
        with open(log, "w") as f:
            f.write("the running instance's file\n")
        self.app.start(log)
        self.app.wait_title("Skarvo - " + log)

        second = self.second_start(subprocess.PIPE)
        self.wait_stdin_title()
        self.app.wait_tabs(2, "a tab for the handed-over input")
        # No window of its own: the running instance shows its input.
        self.assertEqual(subprocess.run(["xdotool", "search", "--pid", str(second.pid)], env=self.app.env(),
                                        capture_output=True, text=True).stdout.split(), [])
        feeder = Feeder(second.stdin)
        first, n = numbered_lines(0, 256 * 1024)
        feeder.write(first.encode("utf-8"))
        self.app.wait_display(lambda t: t == first, "the handed-over input shown")
        # It stays while its input comes, and the tab's tooltip says it
        # comes ("— 입력 받는 중") ...
        self.assertIsNone(second.poll())
        running = self.tab_tooltip_width(1, 2)
        self.app.shot("pipe-tooltip-running.png")
        more, _ = numbered_lines(n, 1000)
        feeder.write(more.encode("utf-8"))
        feeder.close()
        # ... and ends with it.
        self.assertEqual(second.wait(timeout=30), 0)
        self.assertEqual(second.stderr.read(), b"")
        self.app.wait_display(lambda t: t == first + more, "the input's last lines shown")
        # ... and then that it ended ("— 입력 끝남", shorter).
        wait_for(lambda: self.tab_tooltip_width(1, 2) < running, "the tooltip telling the input ended")
        self.app.shot("pipe-tooltip-ended.png")
        self.app.xdo("mousemove", "--window", self.app.main_window(), "400", "300")
        self.assertEqual(len(self.spool_files()), 1)

        self.close_active_window()
        self.app.wait_title("Skarvo - " + log)
        wait_for(lambda: self.spool_files() == [], "the spool removed after its window closed")
        self.assertTrue(os.path.exists(log))

    def test_closing_the_window_of_a_handed_over_input_ends_the_second_start(self):
        self.app.start()
        second = self.second_start(subprocess.PIPE)
        self.wait_stdin_title()
        second.stdin.write(b"one line\n")
        second.stdin.flush()
        self.app.wait_display(lambda t: t == "one line\n", "the line shown")
        self.close_active_window()
        self.app.wait_title("Skarvo")
        # The second start stops reading and ends, though its input has not
        # ended: the command writing into the pipe learns nobody reads it.
        self.assertEqual(second.wait(timeout=30), 0)
        self.assertEqual(second.stderr.read(), b"")
        self.wait_broken_pipe(second.stdin)
        # Its spool goes once nobody writes it.
        wait_for(lambda: self.spool_files() == [], "the spool removed once its writer ended")
        self.assertIsNone(self.app.proc.poll())

    def test_closing_the_window_of_its_own_input_stops_reading_it(self):
        proc = self.app.start("-", stdin=subprocess.PIPE)
        self.wait_stdin_title()
        proc.stdin.write(b"before the window closed\n")
        proc.stdin.flush()
        self.app.wait_display(lambda t: t == "before the window closed\n", "the line shown")
        self.close_active_window()
        self.app.wait_title("Skarvo")
        # The command writing into the pipe learns nobody reads it, and the
        # spool goes; the program itself goes on.
        self.wait_broken_pipe(proc.stdin)
        wait_for(lambda: self.spool_files() == [], "the spool removed")
        self.assertIsNone(proc.poll())

    def test_crash_leftovers_go_at_the_next_start_and_other_files_stay(self):
        os.makedirs(self.spools, mode=0o700)
        os.chmod(self.spools, 0o700)
        leftover = os.path.join(self.spools, "stdin-20261201-101010-99999-abc123.spool")
        with open(leftover, "w") as f:
            f.write("from a crashed run\n")
        notes = os.path.join(self.spools, "notes.txt")
        with open(notes, "w") as f:
            f.write("mine\n")
        self.app.start()
        wait_for(lambda: not os.path.exists(leftover), "the leftover removed")
        self.assertTrue(os.path.exists(notes))

    def spool_through_second_start(self, size):
        """Pipes size bytes from a fast producer through a second start and
        returns that process's peak resident size in MB."""
        before = set(self.spool_files())
        producer = subprocess.Popen(["sh", "-c", f"yes 'a fast producer line, 표준 입력' | head -c {size}"],
                                    stdout=subprocess.PIPE)
        self.others.append(producer)
        second = self.second_start(producer.stdout)
        producer.stdout.close()
        _, status, usage = os.wait4(second.pid, 0)
        second.returncode = os.waitstatus_to_exitcode(status)
        producer.wait(timeout=60)
        self.assertEqual(second.returncode, 0)
        new = set(self.spool_files()) - before
        self.assertEqual(len(new), 1)
        self.assertEqual(os.path.getsize(os.path.join(self.spools, new.pop())), size)
        return usage.ru_maxrss / 1024

    def test_a_fast_producer_of_200_mb_keeps_the_spooling_process_small(self):
        # The spooling process is a second start handing over to the
        # instance: it only copies the pipe to its spool. Its peak with 200
        # MB is set against its peak with 1 MB, so the bound holds under the
        # sanitizers too.
        self.app.start()
        small = self.spool_through_second_start(1 * MB)
        large = self.spool_through_second_start(200 * MB)
        print(f"spooling process peak RSS: {small:.1f} MB for 1 MB, {large:.1f} MB for 200 MB of input",
              file=sys.stderr)
        self.assertLess(large - small, 32, "the spooling process grew with its input")
        if not os.environ.get("SKARVO_SANITIZE"):
            self.assertLess(large, 200, "the spooling process held the stream in memory")

    def test_command_line_options(self):
        env = self.app.env()
        env.pop("DISPLAY")  # help and version need no display
        for option in ("--help", "-h"):
            r = subprocess.run([self.app.binary, option], env=env, capture_output=True, timeout=30)
            self.assertEqual(r.returncode, 0, option)
            out = r.stdout.decode("utf-8")
            self.assertIn("사용법: skarvo", out)
            self.assertIn("--version", out)
            self.assertEqual(r.stderr, b"")
        r = subprocess.run([self.app.binary, "--version"], env=env, capture_output=True, timeout=30)
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b"Skarvo 1.0.0.1\n", b""))
        r = subprocess.run([self.app.binary, "--follow", "a.log"], env=env, capture_output=True, timeout=30)
        self.assertNotEqual(r.returncode, 0)
        self.assertEqual(r.stdout, b"")
        err = r.stderr.decode("utf-8")
        self.assertIn("알 수 없는 옵션입니다: '--follow'", err)
        self.assertIn("사용법: skarvo", err)
        # "--" ends the options: a file may start with '-'.
        dashed = os.path.join(self.work, "-dashed.log")
        with open(dashed, "w") as f:
            f.write("a file whose name starts with a dash\n")
        cwd = os.getcwd()
        os.chdir(self.work)
        try:
            self.app.start("--", "-dashed.log")
        finally:
            os.chdir(cwd)
        self.app.wait_title("Skarvo - " + dashed)
        self.app.wait_display(lambda t: t == "a file whose name starts with a dash\n", "the dashed file shown")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
