"""Drives the real skarvo binary on a private X server as a user would:
keys and clicks with xdotool, the clipboard with xclip, the profile file
read back from its own XDG_CONFIG_HOME."""

import collections
import os
import sys
import re
import shutil
import subprocess
import tempfile
import time


# The band of the tab row in a fresh main window (no window manager, default
# style): below the toolbars, above the first text line.
TAB_BAND_TOP = 52
TAB_BAND_BOTTOM = 80


def coloured(rgb):
    return max(rgb) - min(rgb) > 60


def reddish(rgb):
    """The red of a tab's close box under the pointer or on the current tab."""
    r, g, b = rgb
    return r - max(g, b) > 60


class Timeout(AssertionError):
    pass


def wait_for(cond, what, timeout=15.0, step=0.1):
    """Polls cond() until it returns something true; that value is returned."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        last = cond()
        if last:
            return last
        time.sleep(step)
    raise Timeout(f"timed out waiting for {what} (last: {last!r})")


class XServer:
    def __init__(self):
        self.display = None
        self.proc = None

    def __enter__(self):
        # Xvfb picks a free display number itself and tells it through a
        # pipe once it accepts connections: tests running side by side can
        # neither take the same number nor connect too early.
        for _ in range(3):
            rfd, wfd = os.pipe()
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                 # No reset when the last client leaves: a program started
                 # right then would find no server to connect to.
                 "-noreset"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(wfd,))
            os.close(wfd)
            with os.fdopen(rfd) as r:
                line = r.readline().strip()
            if line.isdigit() and self.proc.poll() is None:
                self.display = f":{line}"
                return self
            if self.proc.poll() is None:
                self.proc.terminate()
                self.proc.wait(timeout=10)
        raise RuntimeError("Xvfb did not start")

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)


class Skarvo:
    """One user's setup: a profile folder and a runtime folder that survive
    restarts of the program."""

    def __init__(self, binary, xserver, workdir):
        self.binary = binary
        self.x = xserver
        self.work = workdir
        self.config = os.path.join(workdir, "config")
        self.runtime = os.path.join(workdir, "runtime")
        self.cache = os.path.join(workdir, "cache")
        os.makedirs(self.config, exist_ok=True)
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self.proc = None

    # -- process --------------------------------------------------------
    def env(self):
        env = dict(os.environ)
        env.update({"DISPLAY": self.x.display, "XDG_CONFIG_HOME": self.config,
                    "XDG_RUNTIME_DIR": self.runtime, "XDG_CACHE_HOME": self.cache, "LC_ALL": "C.UTF-8",
                    "QT_QPA_PLATFORM": "xcb"})
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def start(self, *files, expect_window=True, stdin=None):
        """Starts the program on files; stdin is what it reads as its standard
        input (subprocess.PIPE for a pipe the test writes)."""
        self.log_path = os.path.join(self.work, "skarvo-%d.log" % time.monotonic_ns())
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen([self.binary, *files], env=self.env(), stdin=stdin,
                                         stdout=log, stderr=subprocess.STDOUT)
        if expect_window:
            try:
                wait_for(self.main_window, "the main window")
            except Timeout as e:
                with open(self.log_path, errors="replace") as log:
                    said = log.read()[-2000:]
                raise Timeout(f"{e}; exit code {self.proc.poll()!r}; it said: {said!r}") from None
            self.focus()
        return self.proc

    def run_second(self, *files):
        """A further start, as the desktop shell would make it; returns its exit code."""
        return subprocess.run([self.binary, *files], env=self.env(), timeout=30,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def quit(self):
        """File > Exit from the keyboard, then waits for the process to end."""
        self.focus()
        self.open_menu("alt+f")
        self.key("x")
        self.proc.wait(timeout=15)
        return self.proc.returncode

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    # -- X --------------------------------------------------------------
    def xdo(self, *args, check=True):
        r = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True, timeout=20)
        if check and r.returncode != 0:
            raise RuntimeError(f"xdotool {args}: {r.stderr}")
        return r.stdout.strip()

    def windows(self, named=True):
        """The program's visible top-level windows; with named=False also those
        without a title, such as an open menu."""
        name = ["--name", "."] if named else []
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid), *name],
                           env=self.env(), capture_output=True, text=True, timeout=20)
        return [w for w in r.stdout.split() if w]

    def main_window(self):
        for w in self.windows():
            if self.title(w).startswith("Skarvo"):
                return w
        return None

    def title(self, w=None):
        w = w or self.main_window()
        if w is None:
            return None
        return subprocess.run(["xdotool", "getwindowname", w], env=self.env(), capture_output=True,
                              text=True).stdout.strip()

    def wait_title(self, expected, timeout=15):
        return wait_for(lambda: self.title() == expected, f"title {expected!r}", timeout=timeout)

    def focus(self):
        w = self.main_window()
        self.xdo("windowfocus", "--sync", w, check=False)
        return w

    def key(self, *keys):
        self.xdo("key", "--delay", "30", *keys)

    def type(self, text):
        """Types text into the focused line edit and returns once the edit
        holds it; see type_into."""
        self.type_into(text)

    def type_into(self, text, holds=None):
        """Types text into the focused line edit, then reads the edit back
        (select all, copy) until it holds `holds` (by default: text, for an
        edit that was empty or had all its text selected).

        xdotool types a character that is not on the keyboard map (every
        Korean one) by putting it on a spare key code for the moment of the
        press, then taking it off or putting the next such character there.
        A program that looks the key code up only after that change gets no
        character or the next one ('timeout 류류' for 'timeout 오류'; with
        every one lost, a selected text stays as it was): the press is lost
        or changed, not late. The read-back comes after the typed keys in the
        program's event queue, so what it finds is final. For a text with
        such characters a wrong result is typed again over the selection,
        slower each time, and at last pasted over it; a text of plain ASCII
        keys gets one try."""
        want = text if holds is None else holds
        self.xdo("type", "--delay", "20", text)
        got = self.edit_text()
        if got == want:
            return
        if all(ord(c) < 128 for c in want):
            raise AssertionError(f"the edit holds {got!r} where {want!r} was typed")
        # Typed again over the selection, each time slower: a program that
        # runs slowly (under the sanitizers, on a busy machine) looks the
        # borrowed key code up later.
        for delay in ("60", "200", "500"):
            self.key("ctrl+a")
            self.xdo("type", "--delay", delay, want)
            got = self.edit_text()
            if got == want:
                return
        # Still lost: the text arrives as a user could enter it too, pasted
        # over the selection, and is read back the same way.
        self.set_clipboard(want)
        self.key("ctrl+a", "ctrl+v")
        got = self.edit_text()
        if got == want:
            return
        raise AssertionError(f"the edit holds {got!r} where {want!r} was typed")

    def edit_text(self):
        """What the focused line edit holds, by select all and copy into an
        emptied clipboard; End then puts the caret back behind the text with
        nothing selected, as after typing. None when nothing was copied, as
        from an empty edit."""
        self.clear_clipboard()
        self.key("ctrl+a", "ctrl+c")
        try:
            # Only an empty edit copies nothing, so this may take its time.
            text = wait_for(self.clipboard, "the edit's text on the clipboard", timeout=15)
        except Timeout:
            text = None
        self.key("End")
        return text

    def focused_window(self):
        return self.xdo("getwindowfocus", "-f", check=False)

    def wait_dialog(self, title, timeout=15):
        """Waits until a window of the program with this title is shown and
        holds the keyboard focus, so that keys pressed next go to it; returns
        its id."""
        def shown():
            w = self.window_named(title)
            return w if w is not None and self.focused_window() == w else None
        return wait_for(shown, f"the window {title!r} with the focus", timeout=timeout)

    def wait_dialog_closed(self, title, timeout=15):
        wait_for(lambda: self.window_named(title) is None, f"the window {title!r} to close", timeout=timeout)

    def open_menu(self, key):
        """Presses a menu bar key (alt+f) and waits until its menu is shown: a
        window of the program's own that was not there before."""
        before = set(self.windows(named=False))
        self.key(key)
        return wait_for(lambda: set(self.windows(named=False)) - before, f"the menu of {key}")

    def geometry(self):
        out = self.xdo("getwindowgeometry", "--shell", self.main_window())
        vals = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])

    def click(self, x, y):
        """Clicks at (x, y) in the main window's coordinates."""
        w = self.main_window()
        self.xdo("mousemove", "--window", w, str(x), str(y))
        self.xdo("click", "1")

    def double_click(self, x, y):
        """Double-clicks at (x, y) in the main window's coordinates."""
        w = self.main_window()
        self.xdo("mousemove", "--window", w, str(x), str(y))
        self.xdo("click", "--repeat", "2", "--delay", "60", "1")

    def window_named(self, name):
        """A visible top-level window of the program with exactly this title."""
        for w in self.windows():
            if self.title(w) == name:
                return w
        return None

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env(), check=True, timeout=30)

    def shot(self, name):
        """A screenshot for a person to look at, kept in the folder
        SKARVO_E2E_SCREENSHOTS names; none when it is not set."""
        folder = os.environ.get("SKARVO_E2E_SCREENSHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.screenshot(os.path.join(folder, name))

    def pixels(self, x, y, width, height):
        """The screen's pixels in a rectangle given in the main window's
        coordinates, as rows of (r, g, b)."""
        wx, wy, _, _ = self.geometry()
        raw = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{wx + x}+{wy + y}",
                              "-depth", "8", "rgb:-"], env=self.env(), check=True, capture_output=True,
                             timeout=30).stdout
        return [[tuple(raw[(row * width + col) * 3:(row * width + col) * 3 + 3]) for col in range(width)]
                for row in range(height)]

    def tab_centres(self):
        """The x of each tab's document icon, left to right. Each tab shows
        the icon, the only coloured thing in the band below the toolbars
        besides the red of a close box, so the runs of columns in that band
        with colour but no red are the tabs."""
        _, _, width, _ = self.geometry()
        rows = self.pixels(0, TAB_BAND_TOP, width // 2, TAB_BAND_BOTTOM - TAB_BAND_TOP)
        columns = [x for x in range(width // 2)
                   if any(coloured(row[x]) for row in rows) and not any(reddish(row[x]) for row in rows)]
        runs = []
        for x in columns:
            if runs and x - runs[-1][1] <= 3:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        return [(a + b) // 2 for a, b in runs]

    def wait_tabs(self, count, what):
        """Waits until the tab strip shows count tabs; returns their middles."""
        return wait_for(lambda: (lambda t: t if len(t) == count else None)(self.tab_centres()), what)

    # -- clipboard ------------------------------------------------------
    def clipboard(self):
        r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env(), capture_output=True,
                           timeout=10)
        return r.stdout.decode("utf-8", "replace") if r.returncode == 0 else None

    def copy_or_empty(self, timeout=5):
        """Ctrl+C into an emptied clipboard: what the display has selected,
        or "" when nothing is (Ctrl+C then copies nothing)."""
        self.clear_clipboard()
        self.key("ctrl+c")
        try:
            return wait_for(self.clipboard, "the copied selection", timeout=timeout)
        except Timeout:
            return ""

    def clear_clipboard(self):
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=self.env(), timeout=10)

    def set_clipboard(self, text):
        """Puts text on the clipboard, as another program would (xclip stays
        behind as its owner until something else takes it)."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode("utf-8"), env=self.env(),
                       timeout=10, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self.clipboard() == text, f"clipboard {text!r}", timeout=5)

    def display_text(self):
        """What the display shows, as the user would get it: select all, copy.
        An empty display (or none at all) copies nothing, and neither does a
        program that has not got round to the keys yet; so nothing copied
        counts as "" only once the screen shows no text in the display's
        area either, and otherwise the copy is tried again."""
        def read():
            self.focus()
            self.clear_clipboard()
            self.key("ctrl+a", "ctrl+c")
            try:
                return wait_for(self.clipboard, "the clipboard", timeout=3)
            except Timeout:
                return "" if self.display_area_blank() else None
        return wait_for(lambda: (lambda t: None if t is None else [t])(read()), "the display's text",
                        timeout=30)[0]

    def display_area_blank(self):
        """True when no glyph shows where the display's text would be (right
        of its margin and of the caret at a line's start, between the tab row
        and the status bar): nothing there but the area's own background and
        light shades such as the caret line's. Glyphs, and the selection's
        background, have a strong channel below 150."""
        wx, wy, width, height = self.geometry()
        left, top = 66, TAB_BAND_BOTTOM + 6
        w, h = width - left - 30, height - top - 40
        raw = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{wx + left}+{wy + top}",
                              "-depth", "8", "rgb:-"], env=self.env(), check=True, capture_output=True,
                             timeout=30).stdout
        pixels = collections.Counter(raw[i:i + 3] for i in range(0, len(raw) - 2, 3))
        background = pixels.most_common(1)[0][0]
        return all(p == background or min(p) >= 150 for p in pixels)

    def wait_display(self, pred, what, timeout=20):
        return wait_for(lambda: (lambda t: t if pred(t) else None)(self.display_text()), what,
                        timeout=timeout, step=0.4)

    def text_from_the_start(self, first, timeout=60):
        """Ctrl+Home, as a user going to the start: a followed window that
        let go of its oldest lines reads them back from the file. Waits until
        the caret stands on the file's first line; returns the display's
        text."""
        self.key("ctrl+Home")
        wait_for(lambda: self.caret_line() == first, "the file's first line", timeout=timeout)
        return self.display_text()

    def caret_line(self):
        """The caret's line, selected from its start to its end and copied."""
        self.key("Home", "shift+End")
        return self.copy_or_empty()

    def whole_text(self, expected, what, timeout=30):
        """Waits until the display ends with the last line of expected (what
        a followed window shows); where the window holds only the end of it,
        it must start at a line start, and Ctrl+Home reads the rest back.
        Returns the display's text then."""
        last = expected.splitlines()[-1]
        shown = self.wait_display(lambda t: t.endswith(last + "\n"), what, timeout=timeout)
        if shown == expected:
            return shown
        if not expected.endswith(shown) or expected[len(expected) - len(shown) - 1] != "\n":
            raise AssertionError(f"{what}: the display holds {len(shown)} characters that are not the end of the "
                                 f"{len(expected)} expected from a line start")
        return self.text_from_the_start(expected.splitlines()[0], timeout=2 * timeout)

    # -- profile --------------------------------------------------------
    def profile_path(self):
        return os.path.join(self.config, "Trovanik(주)", "Skarvo.conf")

    def profile(self):
        """The profile as {section: {entry: value}}, names decoded."""
        def decode(name):
            name = re.sub(r"%U([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), name)
            return re.sub(r"%([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), name)

        result, section = {}, None
        if not os.path.exists(self.profile_path()):
            return result
        with open(self.profile_path(), encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("[") and line.endswith("]"):
                    section = result.setdefault(decode(line[1:-1]), {})
                elif "=" in line and section is not None:
                    k, v = line.split("=", 1)
                    if len(v) >= 2 and v.startswith('"') and v.endswith('"'):
                        v = v[1:-1]
                    section[decode(k)] = v
        return result

    def write_profile(self, values):
        """Writes {section: {entry: value}} before a start (plain names only
        need no encoding; others are encoded as the program reads them)."""
        def encode(name):
            out = []
            for ch in name:
                if ch == " ":
                    out.append("%20")
                elif ord(ch) > 127:
                    out.append("%%U%04X" % ord(ch))
                else:
                    out.append(ch)
            return "".join(out)

        os.makedirs(os.path.dirname(self.profile_path()), exist_ok=True)
        with open(self.profile_path(), "w", encoding="utf-8") as f:
            for section, entries in values.items():
                f.write(f"[{encode(section)}]\n")
                for k, v in entries.items():
                    f.write(f"{encode(k)}={v}\n")
                f.write("\n")


class ReadWatch:
    """Tells when the program has read a file, through inotify: an ACCESS
    event is a read that returned bytes. A marker file in the same watch
    orders the events against what the test did: whatever comes after the
    marker's write happened after it."""

    def __init__(self, path, workdir):
        self.path = path
        self.marker = os.path.join(workdir, "read-watch.marker")
        self.events = os.path.join(workdir, "read-watch.events")
        open(self.marker, "wb").close()
        self.proc = subprocess.Popen(["inotifywait", "-m", "--format", "%w %e", "-o", self.events, "-e",
                                      "access,close_write", path, self.marker],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wait_for(lambda: b"Watches established" in self.proc.stderr.readline(), "inotifywait")
        self.marks = 0

    def lines(self):
        with open(self.events) as f:
            return [line.rstrip("\n").split(" ", 1) for line in f]

    def read_after(self, action, what, timeout=20):
        """Does action (say, appends to the file), then waits until the
        program reads the file after it began."""
        with open(self.marker, "ab") as f:
            f.write(b"x")
        self.marks += 1
        action()

        def read_after_marker():
            lines = self.lines()
            marks = [i for i, (p, e) in enumerate(lines) if p == self.marker and "CLOSE_WRITE" in e]
            if len(marks) < self.marks:
                return False
            return any(p == self.path and "ACCESS" in e for p, e in lines[marks[self.marks - 1] + 1:])
        wait_for(read_after_marker, what, timeout=timeout)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()
        self.proc.stderr.close()


def filtered(text, needle, context):
    """The filter's rule on whole lines (of bytes or of text): a hit and the
    context lines after it, copied untested (a hit inside the window does not
    lengthen it)."""
    out, window = [], 0
    for line in text.splitlines(keepends=True):
        if window > 0:
            out.append(line)
            window -= 1
        elif needle in line:
            out.append(line)
            window = context
    return text[:0].join(out)


def cp949(text):
    return text.encode("cp949")


def new_workdir():
    return tempfile.mkdtemp(prefix="skarvo-e2e-")


def remove_workdir(path):
    shutil.rmtree(path, ignore_errors=True)


def run_module(module):
    """Runs a test module: the binary is named first on the command line, and
    all its tests share one X server (the module's BINARY and XSERVER)."""
    import unittest
    module.BINARY = os.path.abspath(sys.argv.pop(1))
    with XServer() as x:
        module.XSERVER = x
        unittest.main(module=module, verbosity=2)
