#!/usr/bin/env python3
"""Fault scenarios against the real program on its own X server: logs rotated
by logrotate while a writer appends, a session that uses every command while
inotify watches the followed file, garbage in every profile value, and open
requests that are malformed, oversized or come by the thousand.
Usage: reliability_e2e.py PATH_TO_SKARVO"""

import hashlib
import os
import re
import signal
import socket
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, Timeout, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

LINE_RE = re.compile(r"line (\d{6})")

# Appends "line 000001\n", "line 000002\n", ... at a steady rate, one write
# per line, to the end of the file (O_APPEND, so a truncation by logrotate
# makes it write at the new end). On SIGHUP it reopens the path, as daemons
# do after logrotate's postrotate.
WRITER = r"""
import os, signal, sys, time
path, rate = sys.argv[1], float(sys.argv[2])
fd = [os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)]
def reopen(*_):
    old = fd[0]
    fd[0] = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
    os.close(old)
signal.signal(signal.SIGHUP, reopen)
n, t = 0, time.monotonic()
while True:
    n += 1
    os.write(fd[0], b"line %06d\n" % n)
    t += 1.0 / rate
    time.sleep(max(0.0, t - time.monotonic()))
"""


def numbers(text):
    return [int(m) for m in LINE_RE.findall(text)]


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("ascii")


def fingerprint(path):
    """The file's bytes and times, as far as the program could change them."""
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    st = os.stat(path)
    return digest, st.st_size, st.st_mtime_ns, st.st_ctime_ns, st.st_mode


class Reliability(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.app.write_profile({"SETUP": {"INTERVAL": 500}})
        self.helpers = []

    def tearDown(self):
        for p in self.helpers:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.app.kill()
        remove_workdir(self.work)

    def path(self, name):
        return os.path.join(self.work, name)

    def helper(self, args, **kw):
        p = subprocess.Popen(args, **kw)
        self.helpers.append(p)
        return p

    # -- rotation --------------------------------------------------------
    def rotate_while_writing(self, mode):
        log = self.path("app.log")
        conf = self.path("logrotate.conf")
        state = self.path("logrotate.state")
        writer = self.helper([sys.executable, "-c", WRITER, log, "200"])
        with open(self.path("writer.pid"), "w") as f:
            f.write(str(writer.pid))
        directives = "copytruncate" if mode == "copytruncate" else (
            "create\n    postrotate\n        kill -HUP $(cat %s)\n    endscript" % self.path("writer.pid"))
        with open(conf, "w") as f:
            f.write("%s {\n    rotate 10\n    missingok\n    nocompress\n    %s\n}\n" % (log, directives))
        os.chmod(conf, 0o644)
        wait_for(lambda: os.path.exists(log) and os.path.getsize(log) > 0, "the writer's first line")
        self.app.start(log)

        report = []
        for rotation in range(1, 4):
            # Enough lines that a truncated file cannot grow back past the
            # read position within one poll interval.
            before = self.app.wait_display(lambda t: len(numbers(t)) >= 600, "600 lines before the rotation")
            self.assertTrue(read(log).startswith(before), "before the rotation: the file's lines, in order")
            r = subprocess.run(["logrotate", "-s", state, "-f", conf], capture_output=True, text=True, timeout=60)
            self.assertEqual(r.returncode, 0, r.stderr)
            rotated = read(log + ".1")
            last_old = numbers(rotated)[-1]
            # After the reload: only lines of the new file.
            shown = self.app.wait_display(
                lambda t: len(numbers(t)) >= 50 and numbers(t)[0] > last_old, "the new file's lines")
            current = read(log)
            got = numbers(shown)
            self.assertTrue(current.startswith(shown), "the view shows the new file from its start")
            self.assertEqual(got, list(range(got[0], got[0] + len(got))), "in order, no duplicates, no gaps")
            self.assertEqual(got[0], numbers(current)[0])
            lost = got[0] - last_old - 1
            if mode == "create":
                # Renamed away whole, and the writer reopened: nothing lost.
                self.assertEqual(lost, 0)
            else:
                # Lines written between logrotate's copy and its truncation
                # are in neither file: that loss is logrotate's, and can
                # only sit at the rotation point.
                self.assertGreaterEqual(lost, 0)
            report.append((rotation, last_old, got[0], lost))
        print(f"\n{mode}: (rotation, last line of app.log.1, first line shown after, lost by logrotate) {report}",
              file=sys.stderr)
        self.assertIsNone(self.app.proc.poll())

    def test_logrotate_copytruncate_while_a_writer_appends(self):
        self.rotate_while_writing("copytruncate")

    def test_logrotate_create_while_a_writer_appends(self):
        self.rotate_while_writing("create")

    # -- never written ---------------------------------------------------
    def test_a_session_with_every_command_never_writes_the_followed_file(self):
        # The followed file alone in its folder, so that anything made
        # beside it shows too.
        os.makedirs(self.path("logs"))
        log = self.path("logs/watched.log")
        other = self.path("other.log")
        with open(log, "wb") as f:
            f.write("".join("watched line %d ERROR %d\n" % (i, i % 7) for i in range(200)).encode())
        with open(other, "wb") as f:
            f.write(b"other file\n")
        os.utime(log, ns=(1_600_000_000_000_000_000, 1_600_000_000_000_000_000))
        before = fingerprint(log)

        # As root, a read-only mode proves nothing: inotify sees every open
        # for writing (CLOSE_WRITE), every write (MODIFY) and every change of
        # times or mode (ATTRIB). Reads show as CLOSE_NOWRITE.
        # The same watch covers a marker file outside the folder: a write to
        # it at the end comes out behind every event of the followed file.
        events = self.path("inotify.txt")
        dir_events = self.path("inotify-dir.txt")
        marker = self.path("marker")
        with open(marker, "wb"):
            pass
        watchers = [
            self.helper(["inotifywait", "-m", "--format", "%w %e", "-o", events, "-e",
                         "modify,close_write,attrib,close_nowrite,move_self,delete_self", log, marker],
                        stderr=subprocess.PIPE),
            self.helper(["inotifywait", "-m", "--format", "%f %e", "-o", dir_events, "-e",
                         "create,moved_to,moved_from,delete", self.path("logs")], stderr=subprocess.PIPE),
        ]
        for w in watchers:  # each says so once its watches are set
            wait_for(lambda: b"Watches established" in w.stderr.readline(), "inotifywait")

        self.app.start(log)
        self.app.wait_display(lambda t: "watched line 199" in t, "the file")
        _, _, _, height = self.app.geometry()
        click = lambda name: self.app.click(TOOLBAR[name], TOOLBAR_Y)  # noqa: E731

        # Bookmarks: set two, jump between them (buttons, F2, F4), delete
        # one, delete all.
        self.app.click(300, 200)
        click("set")
        self.app.key("ctrl+Home")
        click("set")
        click("next")
        click("prev")
        self.app.key("F2", "F4")
        click("delete")
        click("delete all")
        # Find, find next, copy.
        self.app.key("ctrl+f")
        self.app.wait_dialog("Find")
        self.app.type("ERROR 3")
        self.app.key("Return")
        self.app.wait_dialog_closed("Find")
        self.app.key("F3", "F3", "ctrl+c")
        wait_for(lambda: self.app.clipboard() == "ERROR 3", "the found text copied")
        # Stop and start, clear by button and by Escape.
        click("stop")
        click("start")
        click("clear")
        self.app.key("Escape")
        # The settings dialog (File, fourth item), confirmed with OK: OK
        # stores the values.
        self.app.open_menu("alt+f")
        self.app.key("Down", "Down", "Down", "Return")
        self.app.wait_dialog("환경 설정")
        self.app.key("Return")
        self.app.wait_dialog_closed("환경 설정")
        wait_for(lambda: "FONTSIZE" in self.app.profile().get("SETUP", {}), "the settings stored by OK")
        # The filter on and off.
        self.app.click(8, height - 11)
        wait_for(lambda: self.app.profile().get("상태바", {}).get("Filter check") == "1", "filter on")
        self.app.click(8, height - 11)
        wait_for(lambda: self.app.profile().get("상태바", {}).get("Filter check") == "0", "filter off")
        # A new window on the same file, another file through the Open
        # dialog, then both closed again.
        self.app.open_menu("alt+w")
        self.app.key("n")
        self.app.wait_tabs(2, "the new window's tab")
        self.app.key("ctrl+o")
        self.app.wait_dialog("열기")
        self.app.type(other)
        self.app.key("Return")
        self.app.wait_title("Skarvo - " + other)
        self.app.wait_tabs(3, "the other file's tab")
        for left in (2, 1):
            self.app.open_menu("alt+f")
            self.app.key("c")
            self.app.wait_tabs(left, f"{left} windows left after 닫기")
        self.app.wait_title("Skarvo - " + log)

        # After all that: not a byte, not a time stamp changed.
        self.assertEqual(fingerprint(log), before, "the session changed the file's bytes or times")
        # The view still follows: a line from the writer shows.
        with open(log, "ab") as f:
            f.write(b"appended by the writer\n")
        after_append = fingerprint(log)
        self.app.wait_display(lambda t: "appended by the writer" in t, "the appended line")
        self.assertEqual(self.app.quit(), 0)
        # The program has ended; the marker's write shows once the watch has
        # passed on everything before it.
        with open(marker, "ab") as f:
            f.write(b"done\n")
        wait_for(lambda: f"{marker} CLOSE_WRITE,CLOSE" in read(events), "the marker's write in the events")
        for w in watchers:
            w.terminate()
            w.wait()
            w.stderr.close()

        self.assertEqual(fingerprint(log), after_append, "the program changed the file after the append")
        seen = [e for p, e in (line.split(" ", 1) for line in read(events).splitlines()) if p == log]
        # The test's own append is the one write: one MODIFY, one CLOSE_WRITE.
        self.assertEqual(seen.count("MODIFY"), 1, seen)
        self.assertEqual(seen.count("CLOSE_WRITE,CLOSE"), 1, seen)
        self.assertEqual([e for e in seen if re.search("ATTRIB|MOVE_SELF|DELETE_SELF", e)], [])
        # The watch saw the program's reads, so it was looking: the loads at
        # the start and the read of the appended line after the write (an
        # unchanged file is only looked at, not opened).
        self.assertIn("CLOSE_NOWRITE,CLOSE", seen[: seen.index("MODIFY")], seen)
        self.assertIn("CLOSE_NOWRITE,CLOSE", seen[seen.index("MODIFY") :], seen)
        self.assertEqual(read(dir_events), "", "files made, moved or deleted beside the followed one")

    # -- garbage in the profile -----------------------------------------
    def test_garbage_in_every_profile_value(self):
        log = self.path("g.log")
        with open(log, "wb") as f:
            f.write(b"garbage profile\n")
        huge = "9" * 40
        self.app.write_profile({
            "SETUP": {"INTERVAL": "soon", "BUFFERSIZE": "-1", "FONTNAME": "x" * 5000, "FONTSIZE": huge},
            "윈도우": {"LEFT": "-2147483648", "TOP": "left", "RIGHT": huge, "BOTTOM": "-5",
                    "Always on Top": "maybe"},
            "상태바": {"Filter check": "yes", "Filter content": "\\x00\\xff" + "z" * 10000,
                    "Filter content count": "-99999999999"},
            "Recent File List": {"File1": "", "File2": "relative/path", "File3": "/" + "a" * 5000},
        })
        self.app.start(log)
        self.app.wait_title("Skarvo - " + log)
        x, y, w, h = self.app.geometry()
        self.assertGreater(w, 50)
        self.assertGreater(h, 50)
        # The filter check box reads "yes" as garbage (off): the file shows.
        self.app.wait_display(lambda t: t == "garbage profile\n", "the file")
        with open(log, "ab") as f:
            f.write(b"still following\n")
        self.app.wait_display(lambda t: t == "garbage profile\nstill following\n", "the growth")
        self.assertEqual(self.app.quit(), 0)

    # -- open requests ---------------------------------------------------
    def socket_path(self):
        return os.path.join(self.app.runtime, "skarvo-open")

    def connect(self, timeout):
        """A connection to the instance's socket. While its listen queue is
        full, a connect with a time limit fails at once (EAGAIN) where a
        second start's would wait for room; so this one waits for room too."""
        deadline = time.monotonic() + timeout
        while True:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.settimeout(timeout)
            try:
                s.connect(self.socket_path())
                return s
            except BlockingIOError:
                s.close()
                if time.monotonic() >= deadline:
                    raise
                time.sleep(0.05)

    def send_raw(self, data, timeout=10.0, close_write=True):
        """Sends bytes as a second start would; returns what came back
        before the instance closed the connection."""
        s = self.connect(timeout)
        try:
            try:
                s.sendall(data)
                if close_write:
                    s.shutdown(socket.SHUT_WR)
            except (BrokenPipeError, ConnectionResetError):
                pass
            answer = b""
            while True:
                try:
                    chunk = s.recv(64)
                except ConnectionResetError:
                    break
                if not chunk:
                    break
                answer += chunk
            return answer
        finally:
            s.close()

    @staticmethod
    def request(*paths):
        out = b"SKARVO-OPEN 1\n" + len(paths).to_bytes(4, "big")
        for p in paths:
            raw = p if isinstance(p, bytes) else p.encode()
            out += len(raw).to_bytes(4, "big") + raw
        return out

    def test_malformed_oversized_and_a_flood_of_open_requests(self):
        files = [self.path(f"f{i}.log") for i in range(5)]
        for i, p in enumerate(files):
            with open(p, "wb") as f:
                f.write(f"file {i}\n".encode())
        first = self.path("first.log")
        with open(first, "wb") as f:
            f.write(b"first\n")
        self.app.start(first)
        self.app.wait_title("Skarvo - " + first)
        wait_for(lambda: os.path.exists(self.socket_path()), "the instance's socket")

        good = self.request(files[0])
        u32 = lambda n: n.to_bytes(4, "big")  # noqa: E731
        bad = {
            "wrong magic": b"SKARVO-OPEN 2\n" + good[14:],
            "no paths": b"SKARVO-OPEN 1\n" + u32(0),
            "too many paths": b"SKARVO-OPEN 1\n" + u32(257),
            "empty path": b"SKARVO-OPEN 1\n" + u32(1) + u32(0),
            "relative path": self.request("relative.log"),
            "zero byte in the path": self.request(files[0].encode() + b"\0x"),
            "not UTF-8": self.request(files[0].encode() + b"\xff\xfe"),
            "bytes after the last path": good + b"tail",
            "cut short": good[:-3],
            "path longer than allowed": b"SKARVO-OPEN 1\n" + u32(1) + u32(4097) + b"/" * 4097,
            "oversized": b"SKARVO-OPEN 1\n" + u32(256) + b"".join(u32(4096) + b"/" + b"a" * 4095
                                                                  for _ in range(256)),
            "a megabyte of noise": os.urandom(1 << 20),
            "only the magic": b"SKARVO-OPEN 1\n",
        }
        for name, data in bad.items():
            with self.subTest(name):
                self.assertNotIn(b"OK", self.send_raw(data), name)
        self.assertEqual(self.app.title(), "Skarvo - " + first, "a bad request opened something")

        # A client that sends half a request and then says nothing is cut
        # off, and meanwhile others are served.
        staller = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        staller.connect(self.socket_path())
        staller.sendall(good[:10])

        # The flood: a thousand requests from 20 clients at once, valid ones
        # for five files and broken ones mixed in.
        answers = []
        lock = threading.Lock()

        def client(k):
            for j in range(50):
                n = k * 50 + j
                if n % 4 == 3:
                    data = list(bad.values())[n % len(bad)]
                else:
                    data = self.request(files[n % 5])
                try:
                    a = self.send_raw(data, timeout=30)
                except OSError as e:
                    a = repr(e).encode()
                with lock:
                    answers.append((n % 4 != 3, a))

        threads = [threading.Thread(target=client, args=(k,)) for k in range(20)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(len(answers), 1000)
        valid_answers = [a for ok, a in answers if ok]
        self.assertEqual(valid_answers, [b"OK\n"] * 750, "every valid request is confirmed")
        self.assertEqual([a for ok, a in answers if not ok and b"OK" in a], [])
        self.assertEqual(staller.recv(16), b"", "the stalled client is cut off")
        staller.close()

        # Still responsive: a later start hands its file over and it shows.
        last = self.path("last.log")
        with open(last, "wb") as f:
            f.write(b"after the flood\n")
        self.assertEqual(self.app.run_second(last), 0)
        self.app.wait_title("Skarvo - " + last)
        self.app.wait_display(lambda t: t == "after the flood\n", "the file opened after the flood")
        # Each of the five files has one window, not 150: opening one again
        # only brings its window forward.
        self.assertEqual(self.send_raw(self.request(files[2])), b"OK\n")
        self.app.wait_title("Skarvo - " + files[2])
        self.app.wait_display(lambda t: t == "file 2\n", "file 2 once")
        self.assertIsNone(self.app.proc.poll())
        self.assertEqual(self.app.quit(), 0)


    def test_a_flood_of_clients_that_never_finish_leaves_reads_and_requests_working(self):
        # 1024 descriptors is a common default limit; 256 makes the point
        # with fewer connections. Without a bound on the clients served at
        # once, the process runs out of descriptors: the view's reads fail
        # (its display empties) and the listening socket is given up.
        import resource
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        want = 2048 if hard == resource.RLIM_INFINITY else min(hard, 2048)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, want), hard))
        log = self.path("followed.log")
        with open(log, "wb") as f:
            f.write(b"before the flood\n")
        self.app.proc = subprocess.Popen(["prlimit", "--nofile=256:256", BINARY, log], env=self.app.env(),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(self.app.main_window, "the main window")
        self.app.wait_display(lambda t: t == "before the flood\n", "the file")
        wait_for(lambda: os.path.exists(self.socket_path()), "the instance's socket")

        stalled = []
        try:
            # Connect until the instance takes no more for two seconds (its
            # listen queue stays full) or 600 clients hang on it.
            waited = 0.0
            while len(stalled) < 600 and waited < 2.0:
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                s.setblocking(False)
                try:
                    s.connect(self.socket_path())
                    s.send(b"SKARVO-OPEN 1\n")
                except BlockingIOError:
                    s.close()
                    time.sleep(0.05)
                    waited += 0.05
                    continue
                except OSError as e:
                    print("flood stopped:", e, file=sys.stderr)
                    s.close()
                    break
                waited = 0.0
                stalled.append(s)
            print("stalled clients:", len(stalled), file=sys.stderr)
            # The loop ends once the instance has left its listen queue full
            # for two seconds (it holds every client it is going to take), or
            # with 600 clients hanging on it, far more than it may serve.
            # Meanwhile the view goes on reading.
            with open(log, "ab") as f:
                f.write(b"during the flood\n")
            self.app.wait_display(lambda t: t == "before the flood\nduring the flood\n", "growth during the flood")
        finally:
            for s in stalled:
                s.close()
        # And the instance still takes requests: a later start hands over.
        other = self.path("after.log")
        with open(other, "wb") as f:
            f.write(b"after the flood\n")
        self.assertEqual(self.send_raw(self.request(other), timeout=30), b"OK\n")
        self.app.wait_title("Skarvo - " + other)
        self.assertIsNone(self.app.proc.poll())


# Where the toolbar buttons sit in a fresh window (no window manager,
# default style).
TOOLBAR_Y = 34
TOOLBAR = {"set": 65, "prev": 95, "next": 124, "delete": 153, "delete all": 181,
           "start": 215, "stop": 244, "clear": 279}


if __name__ == "__main__":
    run_module(sys.modules[__name__])
