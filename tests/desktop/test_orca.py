"""The built diary as Debian's own Orca speaks it, with Orca's default settings: Orca runs
unchanged on a private X server and accessibility bus, and its speech is caught where it reaches
the synthesiser, a speech-dispatcher whose only output module writes each utterance and its
language to a file. Under French, English and German desktops.

Orca will not start while another Orca of the same user runs: the test waits until none does.

Usage: /usr/bin/python3 test_orca.py PATH-TO-BUILT-ORVANE"""

import contextlib
import datetime
import os
import random
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from xsession import (Diary, XSession, diary_clock, diary_today, die_with_parent,  # noqa: E402
                      locale_environment, note_name, temporary_folder, wait_for)
from atspibus import AccessibilityBus  # noqa: E402
import reaped  # noqa: E402
from test_screenreader import add_months, long_date, spoken  # noqa: E402

from gi.repository import Gio, GLib  # noqa: E402

BUILT = None
TODAY = diary_today()
# What Orca may take on a busy machine to say what a key did.
SPEECH_LIMIT = 60.0
# How long another user's Orca may hold the machine before this test gives up.
OTHER_ORCA_LIMIT = 600.0
SPEECHD_MODULES = "/usr/lib/speech-dispatcher-modules"


def week_of(day, first_day):
    """The seven days of the calendar's row that holds day, in weeks that begin on first_day
    ("lundi" or "dimanche")."""
    back = day.weekday() if first_day == "lundi" else day.isoweekday() % 7
    start = day - datetime.timedelta(days=back)
    return [start + datetime.timedelta(days=n) for n in range(7)]


class Synthesiser:
    """speech-dispatcher with a single module, sd_generic, whose synthesis appends one line
    "LANGUAGE|TEXT" per utterance to a file instead of making a sound."""

    def __init__(self, folder):
        self.folder = folder
        self.heard_file = os.path.join(folder, "heard")
        self.socket = os.path.join(folder, "speechd.sock")
        self.process = None

    def __enter__(self):
        config = os.path.join(self.folder, "speechd")
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write(f'LogDir "{self.folder}"\n'
                    'AddModule "heard" "sd_generic" "heard.conf"\n'
                    'DefaultModule heard\n'
                    # The module opens an audio output it never plays to.
                    'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
        with open(os.path.join(config, "modules", "heard.conf"), "w") as f:
            # The module quotes $DATA for the single quotes around it. An utterance may hold
            # line breaks: each ends with the ASCII record separator.
            f.write('GenericExecuteSynth "printf \'%s|%s\\\\036\\\\n\' \\\'$LANGUAGE\\\''
                    ' \\\'$DATA\\\''
                    f' >> {self.heard_file}"\n')
            # Orca names a language alone, then with its country: each is written as the
            # language, its text kept in UTF-8.
            for language, country in (("fr", "FR"), ("en", "US"), ("de", "DE")):
                for code in (language, f"{language}-{country}"):
                    f.write(f'GenericLanguage "{code}" "{language}" "utf-8"\n'
                            f'AddVoice "{code}" "MALE1" "{language}"\n')
        self.process = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
             "--module-dir", SPEECHD_MODULES, "--communication-method", "unix_socket",
             "--socket-path", self.socket, "--pid-file", os.path.join(self.folder, "pid")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        wait_for("speech-dispatcher", lambda: os.path.exists(self.socket), SPEECH_LIMIT)
        return self

    def __exit__(self, *exc):
        self.process.kill()
        self.process.wait()
        return False

    def heard(self):
        """Every utterance so far, as (language, text)."""
        if not os.path.exists(self.heard_file):
            return []
        # Orca 48 sends keys and characters that the module writes in another code page, or
        # garbled: they are read as they come, and no assertion asks for them.
        with open(self.heard_file, encoding="utf-8", errors="replace") as f:
            return [tuple(record.split("|", 1)) for record in f.read().split("\x1e\n")
                    if "|" in record]


def other_orcas():
    """The pids of the Orcas of this user, as Orca itself looks for them."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True).stdout
    return found.split()


class Orca:
    """Debian's Orca with default settings in a folder of its own, speaking through synthesiser,
    its messages in the language of env."""

    def __init__(self, folder, env, synthesiser):
        self.folder = folder
        self.env = env
        self.synthesiser = synthesiser
        self.process = None

    def __enter__(self):
        home = os.path.join(self.folder, "home")
        prefs = os.path.join(self.folder, "prefs")
        said = os.path.join(self.folder, "orca.out")
        os.makedirs(home)
        os.makedirs(prefs)
        env = dict(self.env, HOME=home, SPEECHD_ADDRESS=f"unix_socket:{self.synthesiser.socket}")
        refusal = subprocess.run(
            ["/usr/bin/python3", "-c",
             "from orca import messages; print(messages.CLI_OTHER_ORCAS_ERROR)"],
            env=env, capture_output=True, text=True, check=True).stdout.strip()
        deadline = time.monotonic() + OTHER_ORCA_LIMIT
        while True:
            wait_for("the other Orcas of this user to end", lambda: not other_orcas(),
                     max(1.0, deadline - time.monotonic()))
            with open(said, "wb") as output:
                self.process = subprocess.Popen(["orca", "-u", prefs], env=env, stdout=output,
                                                stderr=subprocess.STDOUT,
                                                preexec_fn=die_with_parent)
            # Orca says it is on once it listens to the desktop. Another Orca started at the
            # same moment makes it give up instead, saying so: the wait begins again, after a
            # pause of its own so that the two do not meet again.
            wait_for("Orca to speak or give up",
                     lambda: self.synthesiser.heard() or self.process.poll() is not None,
                     SPEECH_LIMIT)
            if self.process.poll() is None:
                return self
            with open(said, encoding="utf-8", errors="replace") as output:
                printed = output.read()
            if refusal not in printed:
                raise AssertionError(f"Orca ended at start with status "
                                     f"{self.process.returncode}:\n{printed}")
            if time.monotonic() > deadline:
                raise AssertionError("another Orca of this user kept running")
            time.sleep(random.uniform(0.2, 3.0))

    def __exit__(self, *exc):
        self.process.kill()
        self.process.wait()
        return False


class Speech:
    """What reaches the synthesiser from one point on."""

    def __init__(self, synthesiser):
        self.synthesiser = synthesiser
        self.mark = len(synthesiser.heard())

    def since(self):
        return self.synthesiser.heard()[self.mark:]

    def after(self, action, *expected):
        """Runs action and waits until every text of expected has been heard since, in an
        utterance of its own; answers everything heard on the way."""
        self.mark = len(self.synthesiser.heard())
        action()
        return self.wait(*expected)

    def wait(self, *expected):
        """Waits until every text of expected has been heard since the mark."""
        def all_heard():
            texts = [text for _, text in self.since()]
            return all(any(e in t for t in texts) for e in expected)

        try:
            wait_for(f"Orca to say {expected}", all_heard, SPEECH_LIMIT)
        except AssertionError:
            raise AssertionError(f"waited for {expected}; heard {self.since()}") from None
        return self.since()


def application_locale(pid):
    """What the application of process pid answers on the accessibility bus when asked for its
    locale (org.a11y.atspi.Application.GetLocale)."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def ask(method, *arguments):
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", method,
                             GLib.Variant("(s)", arguments) if arguments else None, None,
                             Gio.DBusCallFlags.NONE, -1, None).unpack()[0]

    for name in ask("ListNames"):
        if name.startswith(":") and ask("GetConnectionUnixProcessID", name) == pid:
            return bus.call_sync(name, "/org/a11y/atspi/accessible/root",
                                 "org.a11y.atspi.Application", "GetLocale",
                                 GLib.Variant("(u)", (0,)), None, Gio.DBusCallFlags.NONE, -1,
                                 None).unpack()[0]
    raise AssertionError("the diary is not on the accessibility bus")


class DiaryHeardByOrca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stack = contextlib.ExitStack()
        cls.runtime = cls.stack.enter_context(tempfile.TemporaryDirectory(prefix="orvane-orca-"))
        os.chmod(cls.runtime, 0o700)
        cls.stack.enter_context(AccessibilityBus(cls.runtime))
        cls.x = cls.stack.enter_context(XSession())
        cls.locales = cls.stack.enter_context(temporary_folder())
        # Imported once the bus is up: the library finds the bus when it starts.
        import pyatspi
        cls.pyatspi = pyatspi

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()

    def grid(self, pid):
        """The calendar's table of days, in the diary of pid."""
        desktop = self.pyatspi.Registry.getDesktop(0)
        applications = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        application = next(a for a in applications if a and a.get_process_id() == pid)
        tables = self.pyatspi.findAllDescendants(
            application, lambda o: o.getRole() == self.pyatspi.ROLE_TABLE
            and "Table" in self.pyatspi.listInterfaces(o))
        return next(t for t in tables if t.queryTable().nColumns == 7).queryTable()

    def object_locales(self, pid):
        """The locales that the objects of the diary of pid answer, its days among them, but for
        the objects that answer none."""
        desktop = self.pyatspi.Registry.getDesktop(0)
        applications = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        application = next(a for a in applications if a and a.get_process_id() == pid)
        objects = self.pyatspi.findAllDescendants(application, lambda o: True)
        self.assertGreater(len(objects), 42)
        locales = (o.get_object_locale() for o in objects)
        return {locale.split(".")[0] for locale in locales if locale}

    def day_cell(self, pid, row, column):
        """The cell at row and column of the calendar's table of days, in the diary of pid."""
        return self.grid(pid).getAccessibleAt(row, column)

    def cell_of(self, pid, day):
        """The cell of day on the calendar's page, in the diary of pid."""
        table = self.grid(pid)
        cells = (table.getAccessibleAt(row, column)
                 for row in range(table.nRows) for column in range(table.nColumns))
        return next(c for c in cells if c.name.startswith(long_date(day)))

    def key(self, *keys):
        return lambda: self.x.xdotool("key", *keys)

    def click(self, cell):
        extents = cell.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.x.click(extents.x + extents.width // 2, extents.y + extents.height // 2)

    def start(self, locale, notes):
        """Starts Orca, then the diary under locale in a folder holding notes (a file name and its
        bytes each), and waits until the box has said today's day. Answers what Orca said since
        the diary started, the speech from then on, the diary's process, its window and its
        folder."""
        env = locale_environment(self.locales, locale)
        self.assertIsNotNone(env, f"{locale} cannot be made here")
        env = dict(self.x.env(env), XDG_RUNTIME_DIR=self.runtime)
        stack = self.enterContext(contextlib.ExitStack())
        work = stack.enter_context(tempfile.TemporaryDirectory(prefix="orvane-orca-"))
        synthesiser = stack.enter_context(Synthesiser(work))
        stack.enter_context(Orca(work, env, synthesiser))
        folder = stack.enter_context(tempfile.TemporaryDirectory(prefix="orvane-e2e-"))
        diary = Diary(BUILT, folder)
        for name, content in notes.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)

        speech = Speech(synthesiser)
        process = subprocess.Popen([diary.program], env=diary_clock(dict(env, HOME=folder)),
                                   cwd="/", preexec_fn=die_with_parent)
        stack.callback(process.wait)
        stack.callback(process.kill)
        window = self.x.diary_window()

        # At start the box says the day it shows, once the window has the focus: maybe before
        # it is activated.
        self.x.xdotool("windowactivate", "--sync", window)
        heard = speech.wait(f"Note du {long_date(TODAY)}")
        return heard, speech, process, window, folder

    def hear_the_diary(self, locale, language, first_day):
        """Starts Orca and the diary under locale, and goes through the diary as a blind user
        would: Tab into the calendar, Down, Up, Page Down and Up, End, Home, Down, back into the
        box, type, "Valider", then "Effacer", and a click on a day. Checks what Orca says at each
        step, and that every utterance went to the synthesiser tagged language. The calendar's
        weeks begin on first_day, as on the desktop."""
        next_month = add_months(TODAY, 1)
        month_on = next_month.replace(day=1)
        week_on = month_on + datetime.timedelta(days=7)
        heard, speech, process, window, folder = self.start(
            locale, {note_name(next_month): b"Rendez-vous\r\n"})
        key = self.key

        # The application says that its words are French, whatever the desktop's language, and
        # so does every object of its window that answers a locale of its own (from Qt 6.10 on,
        # each widget answers its own; Qt 6.4's answer none).
        self.assertEqual(application_locale(process.pid), "fr_FR")
        self.assertLessEqual(self.object_locales(process.pid), {"fr_FR"})
        # Into the calendar: today.
        heard += speech.after(key("Tab"), spoken(TODAY))
        # The week as the desktop has it: the page's first day, as the table gives it.
        self.assertTrue(self.day_cell(process.pid, 0, 0).name.startswith(first_day + " "))
        # A week on, back to today, a month on to a day with a note, a month back and on again,
        # the month's last and first days, a week on: the day reached is said, once, and none
        # of the other days of its week.
        moves = (("Down", TODAY + datetime.timedelta(days=7)), ("Up", TODAY),
                 ("Next", next_month), ("Prior", add_months(next_month, -1)),
                 ("Next", next_month), ("End", add_months(month_on, 1) - datetime.timedelta(1)),
                 ("Home", month_on), ("Down", week_on))
        reached = TODAY
        for move, day in moves:
            # On some days a key leaves the selection where it is (End on the month's last day):
            # nothing is then said, nor should be.
            if day == reached:
                continue
            reached = day
            noted = day == next_month
            said = speech.after(key(move), spoken(day, noted))
            print(f"{move}: {said}")
            self.assertEqual(sum(spoken(day, noted) in text for _, text in said), 1, said)
            for other in week_of(day, first_day):
                if other != day:
                    self.assertFalse([t for _, t in said if long_date(other) in t], said)
            heard += said
        # Back in the box, which now says the day chosen.
        heard += speech.after(key("shift+Tab"), f"Note du {long_date(week_on)}")

        self.x.xdotool("type", "--delay", "15", "Bonjour")
        for name in (spoken(week_on), "Effacer", "Annuler", "Valider"):
            heard += speech.after(key("Tab"), name)
        note = os.path.join(folder, note_name(week_on))
        heard += speech.after(key("Return"), "Note enregistrée")
        with open(note, "rb") as f:
            self.assertEqual(f.read(), b"Bonjour\r\n")
        for name in ("Annuler", "Effacer"):
            heard += speech.after(key("shift+Tab"), name)
        heard += speech.after(key("Return"), "Note effacée")
        self.assertFalse(os.path.exists(note))

        # A click on a day of another week says that day as a move does.
        cell = self.day_cell(process.pid, 5 if week_on.day < 15 else 0, 3)
        heard += speech.after(lambda: self.click(cell), cell.name)

        for tag, text in heard:
            print(f"{tag}|{text}")
        # Orca 43 gives every utterance the language of its own voice, which follows Orca's own
        # locale: the object's locale is never asked for.
        self.assertEqual({tag for tag, _ in heard}, {language})
        # The announcements are short: the words, after the role of the object that says them.
        announcements = [text for _, text in heard if "Note enregistrée" in text
                         or "Note effacée" in text]
        self.assertEqual(len(announcements), 2, announcements)
        for text in announcements:
            self.assertLess(len(text), 40, text)
        return heard

    def assertSaidWhole(self, heard, text, button):
        """Orca said the whole of text, in however many utterances, and then the button."""
        said = " ".join(" ".join(t for _, t in heard).split())
        whole = " ".join(text.split()).rstrip(".")
        self.assertIn(whole, said)
        self.assertGreater(said.index(f"{button} bouton"), said.index(whole), said)

    def test_message_boxes_are_heard_whole(self):
        """A refused save opened by Enter; the question asked when another program changed the
        note, and the read warning, each opened by a key and by a click: Orca says the whole text
        of the box, then its button."""
        tomorrow = TODAY + datetime.timedelta(days=1)
        _, speech, process, window, folder = self.start("fr_FR", {note_name(TODAY): b"Avant\r\n"})
        note = os.path.join(folder, note_name(TODAY))
        # Read-only: "Valider" refuses to replace it.
        os.chmod(note, 0o400)
        # Larger than any note may be: refused at once, with the read warning.
        with open(os.path.join(folder, note_name(tomorrow)), "wb") as f:
            f.truncate(64 * 1024 * 1024 + 1)
        question = (f"La note du {long_date(TODAY)} a été modifiée par un autre programme depuis "
                    "qu'elle est affichée.\n\nVoulez-vous quand même enregistrer le texte de la "
                    "zone de saisie à sa place ? Si vous la laissez, elle reste telle quelle et "
                    "votre texte reste dans la zone de saisie.")
        warning = f"Impossible de lire le fichier {os.path.join(folder, note_name(tomorrow))}"
        heard = {}

        # "Valider" pressed by Enter: the save is refused. Then another program changes the
        # note: "Valider" pressed by Enter, then clicked, asks; the default leaves the note.
        self.x.xdotool("type", "--delay", "15", "Bonjour")
        for name in (spoken(TODAY, True), "Effacer", "Annuler", "Valider"):
            speech.after(self.key("Tab"), name)
        failure = speech.after(self.key("Return"), "OK bouton")
        print(f"save refused, Enter: {failure}")
        self.assertSaidWhole(failure, f"Impossible d'enregistrer le fichier {note}", "OK")
        self.assertSaidWhole(failure, "Votre texte est toujours dans la zone de saisie : "
                             "réessayez une fois la cause réglée, ou copiez-le ailleurs pour le "
                             "garder.", "OK")
        speech.after(self.key("Return"), "Valider")
        with open(note, "wb") as f:
            f.write(b"Another program's\r\n")
        heard["question, Enter"] = speech.after(self.key("Return"), "Laisser la note bouton")
        speech.after(self.key("Escape"), "Valider")
        heard["question, click"] = speech.after(lambda: self.x.press(window, "BtValider"),
                                                "Laisser la note bouton")
        speech.after(self.key("Escape"), "Valider")
        with open(note, "rb") as f:
            self.assertEqual(f.read(), b"Another program's\r\n")

        # The next day reached by Right, then clicked.
        for name in ("Annuler", "Effacer", spoken(TODAY, True)):
            speech.after(self.key("shift+Tab"), name)
        heard["read warning, Right"] = speech.after(self.key("Right"), "OK bouton")
        speech.after(self.key("Return"), spoken(tomorrow, True))
        speech.after(self.key("Left"), spoken(TODAY, True))
        cell = self.cell_of(process.pid, tomorrow)
        heard["read warning, click"] = speech.after(lambda: self.click(cell), "OK bouton")

        for what, said in heard.items():
            print(f"{what}: {said}")
            with self.subTest(what):
                if what.startswith("question"):
                    self.assertSaidWhole(said, question, "Laisser la note")
                else:
                    self.assertSaidWhole(said, warning, "OK")

    def test_misspelled_word_on_a_french_desktop(self):
        """Moving word by word onto a misspelled word, Orca says it is misspelled."""
        env = locale_environment(self.locales, "fr_FR")
        self.assertIsNotNone(env, "fr_FR cannot be made here")
        env = dict(self.x.env(env), XDG_RUNTIME_DIR=self.runtime)
        stack = self.enterContext(contextlib.ExitStack())
        work = stack.enter_context(tempfile.TemporaryDirectory(prefix="orvane-orca-"))
        synthesiser = stack.enter_context(Synthesiser(work))
        stack.enter_context(Orca(work, env, synthesiser))
        folder = stack.enter_context(tempfile.TemporaryDirectory(prefix="orvane-e2e-"))
        with open(os.path.join(folder, note_name(TODAY)), "wb") as f:
            f.write("Un chatt noir dort.\r\n".encode())
        key = lambda *keys: lambda: self.x.xdotool("key", *keys)  # noqa: E731
        speech = Speech(synthesiser)
        process = subprocess.Popen([Diary(BUILT, folder).program],
                                   env=diary_clock(dict(env, HOME=folder)), cwd="/",
                                   preexec_fn=die_with_parent)
        stack.callback(process.wait)
        stack.callback(process.kill)
        self.x.xdotool("windowactivate", "--sync", self.x.diary_window())
        speech.wait(f"Note du {long_date(TODAY)}")
        # The note is checked just after the window's first paint.
        time.sleep(1)

        # Orca 43 says the indicator as the cursor reaches the word, then the word or, on a busy
        # machine where it misses the Control key, its first letter.
        said = speech.after(key("ctrl+Right"), "mal orthographié")
        print("ctrl+Right onto chatt:", said)
        # Onto a correct word, what Orca says of the move comes without it: the indicator
        # would come first. A busy Orca may say nothing of a move; every word after "chatt" is
        # correct, so the next one is tried then, up to the end of the line.
        start = len(synthesiser.heard())
        for _ in range(3):
            speech.mark = len(synthesiser.heard())
            key("ctrl+Right")()
            try:
                wait_for("Orca to say the move", lambda: [
                    text for _, text in speech.since() if not text.startswith("contrôle")], 20)
                break
            except AssertionError:
                continue
        said = synthesiser.heard()[start:]
        print("ctrl+Right onto the words after chatt:", said)
        self.assertTrue([text for _, text in said if not text.startswith("contrôle")], said)
        self.assertNotIn("mal orthographié", [text for _, text in said])

    def test_french_desktop(self):
        self.hear_the_diary("fr_FR", "fr", "lundi")

    def test_english_desktop(self):
        self.hear_the_diary("en_US", "en", "dimanche")

    def test_german_desktop(self):
        self.hear_the_diary("de_DE", "de", "lundi")


if __name__ == "__main__":
    BUILT = os.path.abspath(sys.argv.pop(1))
    reaped.run(lambda: unittest.main(verbosity=2), session_bus=True)
