"""Builds the Debian package with cpack, unpacks it into an empty folder root
and checks what a fresh machine would get: the files, the declared
dependencies, and the unpacked program starting and showing its window."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from skarvo_driver import Skarvo, XServer  # noqa: E402

APP_ID = "kr.trovanik.Skarvo"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
NEEDED = ["libqscintilla2-qt6-15", "libqt6widgets6", "libqt6gui6", "libqt6network6", "libqt6svg6", "libx11-6"]

failures = []
passes = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    (passes if cond else failures).append(what)


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, check=True, **kw).stdout


def build_package(build, out):
    run("cpack", "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake"))
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    assert len(debs) == 1, debs
    return os.path.join(out, debs[0])


def package_names(field):
    """Package names of a Depends-style field, alternatives included."""
    names = set()
    for part in re.split(r"[,|]", field):
        name = part.strip().split(" ")[0].split(":")[0]
        if name:
            names.add(name)
    return names


def installed_closure(roots):
    """Every installed package the roots pull in through Depends/Pre-Depends."""
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        r = subprocess.run(["dpkg-query", "-W", "-f=${Depends}, ${Pre-Depends}\n${Provides}", name],
                           capture_output=True, text=True)
        if r.returncode == 0:
            todo.extend(package_names(r.stdout.split("\n")[0]) - seen)
    return seen


def owner(path):
    r = subprocess.run(["dpkg", "-S", os.path.realpath(path)], capture_output=True, text=True)
    if r.returncode != 0:
        # merged /usr: the library may be registered under /lib
        alt = re.sub(r"^/usr", "", os.path.realpath(path))
        r = subprocess.run(["dpkg", "-S", alt], capture_output=True, text=True)
    return r.stdout.split(":")[0] if r.returncode == 0 else None


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    build = sys.argv[1]
    work = tempfile.mkdtemp(prefix="skarvo-package-")
    try:
        deb = build_package(build, os.path.join(work, "out"))
        print("package:", os.path.basename(deb))

        info = {f: run("dpkg-deb", "-f", deb, f).strip() for f in ("Package", "Version", "Depends", "Recommends")}
        check(info["Package"] == "skarvo", "package is named skarvo")
        depends = package_names(info["Depends"])
        for name in NEEDED:
            check(name in depends, f"Depends names {name}")
        check("fonts-nanum" in package_names(info["Recommends"]), "Recommends a Korean font")

        root = os.path.join(work, "root")
        run("dpkg-deb", "-x", deb, root)
        usr = os.path.join(root, "usr")
        binary = os.path.join(usr, "bin", "skarvo")
        check(os.access(binary, os.X_OK), "usr/bin/skarvo is executable")
        desktop = os.path.join(usr, "share", "applications", APP_ID + ".desktop")
        metainfo = os.path.join(usr, "share", "metainfo", APP_ID + ".metainfo.xml")
        check(os.path.isfile(desktop), "desktop entry installed")
        check(os.path.isfile(metainfo), "AppStream metainfo installed")
        icons = os.path.join(usr, "share", "icons", "hicolor")
        check(os.path.isfile(os.path.join(icons, "scalable", "apps", "skarvo.svg")), "scalable icon installed")
        for size in ICON_SIZES:
            png = os.path.join(icons, f"{size}x{size}", "apps", "skarvo.png")
            check(os.path.isfile(png) and png_size(png) == (size, size), f"{size}x{size} icon is a {size} px PNG")

        # Qt's Korean texts for the standard dialogs go with the program.
        catalogue = os.path.join(usr, "share", "skarvo", "translations", "qtbase_ko.qm")
        check(os.path.isfile(catalogue) and os.path.getsize(catalogue) > 0, "Qt's Korean catalogue installed")

        entry = dict(line.split("=", 1) for line in open(desktop, encoding="utf-8").read().splitlines()
                     if "=" in line)
        check(entry.get("Exec", "").split()[0] == "skarvo", "desktop entry runs skarvo")
        check(entry.get("Icon") == "skarvo", "desktop entry names the installed icon")
        meta = open(metainfo, encoding="utf-8").read()
        check(f"<id>{APP_ID}</id>" in meta, "metainfo id matches the desktop file")
        check(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>' in meta, "metainfo launches the entry")
        if shutil.which("appstreamcli"):
            r = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
            check(r.returncode == 0, "appstreamcli validates the metainfo: " + r.stdout.strip().splitlines()[-1])
        if shutil.which("desktop-file-validate"):
            r = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
            check(r.returncode == 0, "desktop-file-validate: " + (r.stdout + r.stderr).strip())

        # Every library the program links, and the plugins Qt loads for it,
        # come from a declared dependency or something that one pulls in.
        closure = installed_closure(depends)
        libs = re.findall(r"=> (/\S+)", run("ldd", binary))
        qt_plugins = "/usr/lib/x86_64-linux-gnu/qt6/plugins"
        libs += [os.path.join(qt_plugins, "platforms", "libqxcb.so"),
                 os.path.join(qt_plugins, "iconengines", "libqsvgicon.so")]
        for lib in libs:
            pkg = owner(lib)
            check(pkg is not None and pkg in closure, f"{os.path.basename(lib)} comes with {pkg}")

        # The unpacked program itself, on its own X server.
        log = os.path.join(work, "app.log")
        with open(log, "w", encoding="utf-8") as f:
            f.write("시작 정상\n오류 디스크\n")
        with XServer() as x:
            app = Skarvo(binary, x, os.path.join(work, "user"))
            try:
                app.start(log)
                found = app.xdo("search", "--onlyvisible", "--name", "Skarvo", check=False).split()
                check(app.main_window() in found, "xdotool finds the Skarvo window")
                check(app.title() == "Skarvo - " + log, "the window shows the opened file: " + str(app.title()))
                check(app.quit() == 0, "File > Exit ends the program with 0")
            finally:
                app.kill()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"{len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
