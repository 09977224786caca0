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
# The sizes of the diary's icon: two drawn by hand, four rendered from its drawing.
ICON_SIZES = [(side, side) for side in (16, 32, 48, 64, 128, 256)]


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

    def start(self, as_user=None, program=None, folder_fd=None):
        """Starts the diary; with folder_fd, as ./orvane from that folder, which may lie deeper
        than any path can name."""
        command = [program or self.diary.program]
        if as_user is not None:
            command = ["setpriv", f"--reuid={as_user}", f"--regid={as_user}", "--clear-groups",
                       *command]
        env = dict(self.env, HOME=self.diary.folder)

        def prepare():
            die_with_parent()
            if folder_fd is not None:
                os.fchdir(folder_fd)

        self.process = subprocess.Popen(command, env=env, cwd=None if folder_fd else "/",
                                        pass_fds=() if folder_fd is None else (folder_fd,),
                                        preexec_fn=prepare)
        return self.process

    def dismiss_warning(self):
        """Waits for the diary's warning and closes it with Enter."""
        warning = wait_for("a warning", lambda: self.windows("DIALOG"))[0]
        self.x.xdotool("windowactivate", "--sync", warning)
        self.x.xdotool("key", "Return")
        wait_for("the warning to close", lambda: not self.windows("DIALOG"))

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
        # The icon comes just after the first paint, with every size it is drawn in.
        wait_for("the window's icon", lambda: self.x.icon_sizes(window) == ICON_SIZES)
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
        # Painted first, the warning is the window after which the icon comes.
        wait_for("the warning's icon", lambda: self.x.icon_sizes(warning) == ICON_SIZES)
        self.x.xdotool("windowactivate", "--sync", warning)
        self.x.xdotool("key", "Return")
        self.main_window()
        self.assertEqual(self.windows("DIALOG"), [])
        self.press("BtQuitter")
        self.expect_exit()
        os.chmod(note, 0o600)
        self.assertEqual(self.diary.notes(), {os.path.basename(note): b"secret\r\n"})

    def test_folder_named_in_another_code_page(self):
        # A Latin-1 folder name, as a user of a one-byte locale has: its notes are found there.
        base = temporary_folder()
        self.addCleanup(base.cleanup)
        folder = os.path.join(base.name, os.fsdecode(b"caf\xe9"))
        os.mkdir(folder)
        diary = Diary(BUILT, folder)
        note = note_name(datetime.date.today())
        with open(os.path.join(folder, note), "wb") as f:
            f.write("déjà là\r\n".encode())

        self.start(program=diary.program)
        self.main_window()
        self.type_in_box("!")
        self.press("BtValider")
        wait_for("the note saved in its folder",
                 lambda: diary.notes() == {note: "déjà là\r\n!".encode()})
        self.press("BtQuitter")
        self.expect_exit()
        self.assertFalse(os.path.exists(os.path.join("/", note)))
        self.assertEqual(self.diary.notes(), {})

    def test_folder_renamed_while_running(self):
        folder = os.path.join(self.diary.folder, "journal")
        os.mkdir(folder)
        diary = Diary(BUILT, folder)
        self.start(program=diary.program)
        self.main_window()
        renamed = os.path.join(self.diary.folder, "journal renommé")
        os.rename(folder, renamed)

        self.type_in_box("suivi")
        self.press("BtValider")
        note = note_name(datetime.date.today())
        wait_for("the note saved in the renamed folder",
                 lambda: os.path.exists(os.path.join(renamed, note)))
        self.press("BtQuitter")
        self.expect_exit()
        self.assertFalse(os.path.exists(folder))
        with open(os.path.join(renamed, note), "rb") as f:
            self.assertEqual(f.read(), b"suivi\r\n")

    def test_folder_deeper_than_any_path(self):
        # No path names the folder: the diary says so at each action and writes nowhere.
        deep = os.open(self.diary.folder, os.O_RDONLY | os.O_DIRECTORY)
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", self.diary.folder + "/d"]))
        depth = 0
        while depth * 201 < 4200:
            os.mkdir("d" * 200, dir_fd=deep)
            inner = os.open("d" * 200, os.O_RDONLY | os.O_DIRECTORY, dir_fd=deep)
            os.close(deep)
            deep, depth = inner, depth + 1
        self.addCleanup(os.close, deep)
        with open(self.diary.program, "rb") as built:
            program = os.open("orvane", os.O_WRONLY | os.O_CREAT, 0o755, dir_fd=deep)
            os.write(program, built.read())
            os.close(program)
        note = note_name(datetime.date.today())

        self.start(program="./orvane", folder_fd=deep)
        self.dismiss_warning()
        self.main_window()
        self.type_in_box("nulle part")
        self.press("BtValider")
        self.dismiss_warning()
        self.press("BtQuitter")
        self.expect_exit()
        self.assertEqual(os.listdir(deep), ["orvane"])
        self.assertFalse(os.path.exists(os.path.join("/", note)))


if __name__ == "__main__":
    BUILT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
