#!/usr/bin/env python3
"""표시 내용 저장 (save what is shown), end to end: the File menu item and the
display's context menu, the save dialog typed into from a real keyboard on a
private X server, the written file read back; a followed file chosen is
refused with a message and left as it was.
Set SKARVO_E2E_SCREENSHOTS to a folder to keep screenshots of the menu and
the message. Usage: save_shown_e2e.py PATH_TO_SKARVO"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skarvo_driver import Skarvo, cp949, new_workdir, remove_workdir, wait_for, run_module  # noqa: E402

BINARY = None
XSERVER = None

DIALOG = "표시 내용 저장"
LOG = "05:46:08 오류: 접속이 끊어졌습니다\n05:46:09 정보 다시 연결함\n05:46:10 끝\n"


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


class SaveShownE2E(unittest.TestCase):
    def setUp(self):
        self.work = new_workdir()
        self.app = Skarvo(BINARY, XSERVER, self.work)
        self.app.write_profile({"SETUP": {"INTERVAL": 300}})
        self.log = os.path.join(self.work, "app.log")
        with open(self.log, "wb") as f:
            f.write(cp949(LOG))
        self.app.start(self.log)
        self.app.wait_display(lambda t: t == LOG.rstrip("\n") or t == LOG, "the file")

    def tearDown(self):
        self.app.kill()
        remove_workdir(self.work)


    def answer_dialog(self, path):
        self.app.wait_dialog(DIALOG)
        self.app.type(path)
        self.app.key("Return")

    def test_file_menu_saves_the_display_in_the_files_encoding(self):
        self.app.open_menu("alt+f")
        self.app.shot("save-shown-file-menu.png")
        self.app.key("s")
        out = os.path.join(self.work, "out")
        os.makedirs(out)
        target = os.path.join(out, "saved.log")
        self.answer_dialog(target)
        wait_for(lambda: read_bytes(target) == cp949(LOG), "the saved file in code page 949")
        # Only the saved file appeared: no temporary file stayed beside it.
        self.assertEqual(os.listdir(out), ["saved.log"])

    def test_context_menu_saves_the_selection(self):
        # Select the last line from its start to the end of the text.
        self.app.click(400, 300)
        self.app.key("ctrl+End", "Up", "Home", "shift+ctrl+End")
        # The context menu from the keyboard's menu key.
        self.app.open_menu("Menu")
        self.app.shot("save-shown-context-menu.png")
        self.app.key("s")
        target = os.path.join(self.work, "part.log")
        self.answer_dialog(target)
        wait_for(lambda: read_bytes(target) == cp949("05:46:10 끝\n"), "the selection saved")

    def test_the_followed_file_is_refused(self):
        link = os.path.join(self.work, "link.log")
        os.symlink(self.log, link)
        for path in (self.log, link):
            self.app.focus()
            self.app.open_menu("alt+f")
            self.app.key("s")
            self.answer_dialog(path)
            # The dialog asks before it replaces an existing file.
            wait_for(lambda: self.app.focused_window() != self.app.window_named(DIALOG) or
                     self.app.window_named(DIALOG) is None, "the replace question")
            self.app.key("alt+y")
            self.app.wait_dialog("Skarvo")
            # The message's words are checked by the view's tests; here, that
            # it comes and the file stays as it was.
            self.app.shot("save-shown-refused.png")
            self.assertEqual(read_bytes(self.log), cp949(LOG))
            self.app.key("Return")
            self.app.wait_dialog_closed("Skarvo")
        self.assertEqual(read_bytes(self.log), cp949(LOG))
        self.assertTrue(os.path.islink(link))
        # Following goes on.
        with open(self.log, "ab") as f:
            f.write(cp949("05:46:11 다음\n"))
        self.app.wait_display(lambda t: "05:46:11 다음" in t, "the appended line")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
