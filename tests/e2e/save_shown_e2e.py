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
        # The dialog offers a name of its own; the path typed replaces it.
        self.app.key("ctrl+a")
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

    def test_the_offered_name_lies_beside_the_followed_file(self):
        self.app.open_menu("alt+f")
        self.app.key("s")
        self.app.wait_dialog(DIALOG)
        self.app.shot("save-shown-offered-name.png")
        # Enter takes the name offered: app.log gives app-shown.txt there.
        self.app.key("Return")
        target = os.path.join(self.work, "app-shown.txt")
        wait_for(lambda: read_bytes(target) == cp949(LOG), "the text saved under the offered name")
        self.app.wait_dialog_closed(DIALOG)

        # Saved there again: the program asks before it replaces the file;
        # "no" brings the dialog back, Escape there leaves it.
        with open(target, "wb") as f:
            f.write(b"old\n")
        self.app.focus()
        self.app.open_menu("alt+f")
        self.app.key("s")
        dialog = self.app.wait_dialog(DIALOG)
        self.app.key("Return")
        # The question has the dialog's caption; it is another window.
        question = self.wait_other_window(DIALOG, dialog, "the replace question")
        self.app.shot("save-shown-replace-question.png")
        # Escape is its 아니요 (no): the file stays, the dialog comes back.
        self.app.key("Escape")
        again = self.wait_other_window(DIALOG, question, "the save dialog again")
        self.assertEqual(read_bytes(target), b"old\n")
        self.app.key("Escape")
        wait_for(lambda: self.app.window_named(DIALOG) is None, "the dialog closed")
        self.assertNotEqual(again, question)
        self.assertEqual(read_bytes(target), b"old\n")

    def wait_other_window(self, title, before, what):
        """A window with this title other than the one before, with the focus."""
        def other():
            w = self.app.window_named(title)
            return w if w is not None and w != before and self.app.focused_window() == w else None
        return wait_for(other, what)
        self.assertEqual(read_bytes(target), b"old\n")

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
            # Refused before any question of replacing the file. The
            # message's words are checked by the view's tests; here, that it
            # comes and the file stays as it was.
            self.app.wait_dialog("Skarvo")
            self.app.shot("save-shown-refused.png")
            self.assertEqual(read_bytes(self.log), cp949(LOG))
            self.app.key("Return")
            self.app.wait_dialog_closed("Skarvo")
            # The dialog comes back for another name; cancelled here.
            self.app.wait_dialog(DIALOG)
            self.app.key("Escape")
            self.app.wait_dialog_closed(DIALOG)
        self.assertEqual(read_bytes(self.log), cp949(LOG))
        self.assertTrue(os.path.islink(link))
        # Following goes on.
        with open(self.log, "ab") as f:
            f.write(cp949("05:46:11 다음\n"))
        self.app.wait_display(lambda t: "05:46:11 다음" in t, "the appended line")


if __name__ == "__main__":
    run_module(sys.modules[__name__])
