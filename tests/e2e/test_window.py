"""The built diary as its user meets it: a real X server, real clicks and keys, files on disk.

Usage: test_window.py PATH-TO-BUILT-ORVANE"""

import contextlib
import datetime
import os
import subprocess
import sys
import unittest

from xsession import (APP_ID, CLIENT_SIZE, Diary, XSession, die_with_parent,
                      french_environment, note_name, temporary_folder, wait_for)

BUILT = None


class DiaryUnderX(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stack = contextlib.ExitStack()
        cls.x = cls.stack.enter_context(XSession())
        locale_folder = cls.stack.enter_context(temporary_folder())
        cls.env = cls.x.env(french_environment(locale_folder))

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()

    def setUp(self):
        self.folder = temporary_folder()
        self.diary = Diary(BUILT, self.folder.name)
        self.process = None
        self.addCleanup(self.folder.cleanup)
        self.addCleanup(self.stop)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def start(self, as_user=None):
        command = [self.diary.program]
        if as_user is not None:
            command = ["setpriv", f"--reuid={as_user}", f"--regid={as_user}", "--clear-groups",
                       *command]
        env = dict(self.env, HOME=self.diary.folder)
        self.process = subprocess.Popen(command, env=env, cwd="/",
                                        preexec_fn=die_with_parent)
        return self.process

    def windows(self, kind):
        return [w for w in self.x.visible_windows("Orvane")
                if self.x.window_type(w) == kind]

    def main_window(self):
        self.window = self.x.diary_window()
        return self.window

    def press(self, control):
        self.x.press(self.window, control)

    def type_in_box(self, text):
        self.x.type_in_box(self.window, text)

    def pick_day(self, key):
        """From the box, Tab reaches the calendar, where an arrow key picks another day."""
        self.press("Text1")
        self.x.xdotool("key", "Tab", key)

    def expect_notes(self, notes, what):
        try:
            wait_for(what, lambda: self.diary.notes() == notes)
        except AssertionError:
            self.assertEqual(self.diary.notes(), notes, what)

    def expect_exit(self):
        wait_for("the diary to end", lambda: self.process.poll() is not None)
        self.assertEqual(self.process.returncode, 0)

    def test_window_is_titled_and_sized(self):
        self.start()
        window = self.main_window()
        self.assertEqual(self.x.window_name(window), "Orvane")
        self.assertEqual(self.x.geometry(window)[2:], CLIENT_SIZE)
        # Its class is the menu entry's StartupWMClass, by which the desktop finds the entry.
        self.assertEqual(self.x.wm_class(window), ["orvane", APP_ID])
        self.press("BtQuitter")
        self.expect_exit()

    def test_a_day_of_use(self):
        today = datetime.date.today()
        tomorrow = today + datetime.timedelta(days=1)
        note, next_note = note_name(today), note_name(tomorrow)

        self.start()
        self.main_window()
        self.type_in_box("Bonjour")
        self.press("BtValider")
        self.expect_notes({note: b"Bonjour\r\n"}, "the new note, ended by CR LF")

        # The typing after the save is dropped by "Annuler": the box holds the note again.
        self.type_in_box(" encore")
        self.press("BtAnnuler")
        self.type_in_box("Fin")
        self.press("BtValider")
        self.expect_notes({note: b"Bonjour\r\nFin"}, "the note rewritten from the reloaded box")

        # "Effacer" deletes the note and empties the box, which a new save then shows.
        self.press("BtEffacer")
        self.expect_notes({}, "the note erased")
        self.type_in_box("Deux")
        self.press("BtValider")
        self.expect_notes({note: b"Deux\r\n"}, "a new note from the emptied box")

        # Unsaved typing is dropped when another day is picked.
        self.type_in_box(" perdu")
        self.pick_day("Right")
        self.type_in_box("Demain")
        self.press("BtValider")
        self.expect_notes({note: b"Deux\r\n", next_note: b"Demain\r\n"}, "the next day's note")

        # Back to today, whose note "Effacer" deletes.
        self.pick_day("Left")
        self.press("BtEffacer")
        self.expect_notes({next_note: b"Demain\r\n"}, "today's note erased")

        # The close box ends the diary and saves nothing of the typing.
        self.type_in_box("jamais")
        x, y, width, _ = self.x.geometry(self.window)
        self.x.click(x + width - 11, y - 10)
        self.expect_exit()
        self.assertEqual(self.diary.notes(), {next_note: b"Demain\r\n"})

        # Started again on a day with a note, the box shows it; "Quitter" ends the diary.
        self.start()
        self.main_window()
        self.pick_day("Right")
        self.type_in_box("!")
        self.press("BtValider")
        self.expect_notes({next_note: b"Demain\r\n!"}, "the next day's note, loaded and edited")
        self.type_in_box("?")
        self.press("BtQuitter")
        self.expect_exit()
        self.assertEqual(self.diary.notes(), {next_note: b"Demain\r\n!"})

    def test_unreadable_note_warns_before_the_window(self):
        note = os.path.join(self.diary.folder, note_name(datetime.date.today()))
        with open(note, "wb") as f:
            f.write(b"secret\r\n")
        os.chmod(note, 0)
        # Root reads any file: the diary then runs as an ordinary user.
        self.start(as_user=65534 if os.geteuid() == 0 else None)

        warning = wait_for("the read warning", lambda: self.windows("DIALOG"))[0]
        self.assertEqual(self.windows("NORMAL"), [])
        self.x.xdotool("windowactivate", "--sync", warning)
        self.x.xdotool("key", "Return")
        self.main_window()
        self.assertEqual(self.windows("DIALOG"), [])
        self.press("BtQuitter")
        self.expect_exit()
        os.chmod(note, 0o600)
        self.assertEqual(self.diary.notes(), {os.path.basename(note): b"secret\r\n"})


if __name__ == "__main__":
    BUILT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
