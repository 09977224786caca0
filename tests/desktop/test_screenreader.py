"""The built diary as a screen reader hears it, read from outside its process: at-spi2-core's
accessibility bus on the private D-Bus session this runs in, Qt's accessibility switched on the
way Orca switches it on, real X keys and clicks, and python3-pyatspi reading the name of each
object that takes the focus.

Usage: /usr/bin/python3 test_screenreader.py PATH-TO-BUILT-ORVANE"""

import contextlib
import datetime
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from xsession import (FRENCH_DAYS, FRENCH_MONTHS, PATIENCE, Diary, XSession,  # noqa: E402
                      diary_clock, diary_today, die_with_parent, french_environment, note_name,
                      temporary_folder, wait_for)
from atspibus import AccessibilityBus  # noqa: E402
import reaped  # noqa: E402

from gi.repository import GLib  # noqa: E402

BUILT = None
TODAY = diary_today()
WEEKDAYS = ["lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"]


def long_date(day):
    """The day's French long date: "jeudi 24 décembre 2026"."""
    return f"{FRENCH_DAYS[day.weekday()]} {day.day} {FRENCH_MONTHS[day.month - 1]} {day.year}"


def spoken(day, note=False):
    """What a day of the calendar says: "jeudi 24 décembre 2026", then its note and today."""
    text = long_date(day)
    if note:
        text += ", une note"
    if day == TODAY:
        text += ", aujourd'hui"
    return text


def add_months(day, months):
    """The same day in another month, or that month's last day when it is shorter."""
    year, month = divmod(day.year * 12 + day.month - 1 + months, 12)
    following = datetime.date(year + (month + 1) // 12, (month + 1) % 12 + 1, 1)
    last = (following - datetime.timedelta(days=1)).day
    return datetime.date(year, month + 1, min(day.day, last))


def box_name(day):
    """The text box's name while it shows day's note."""
    return f"Note du {long_date(day)}"


def first_shown(day):
    """The first day of the page of day's month, weeks from Monday: the page always opens with
    the end of the month before, a whole week of it when the month begins on a Monday."""
    first = day.replace(day=1)
    return first - datetime.timedelta(days=first.weekday() or 7)


class FocusListener:
    """The role and name of each object that takes the focus, as a screen reader hears them, and
    of each object that tells it has a new name."""

    def __init__(self, pyatspi):
        self.focused = []
        self.renamed = []
        self.pyatspi = pyatspi
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self._on_rename,
                                               "object:property-change:accessible-name")

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self._on_focus,
                                                      "object:state-changed:focused")
        self.pyatspi.Registry.deregisterEventListener(self._on_rename,
                                                      "object:property-change:accessible-name")

    def _on_rename(self, event):
        try:
            self.renamed.append((event.source.getRoleName(), event.source.name))
        except GLib.Error as error:
            self.renamed.append(("gone", str(error)))

    def _on_focus(self, event):
        if event.detail1 != 1:
            return
        try:
            self.focused.append((event.source.getRoleName(), event.source.name))
        except GLib.Error as error:
            self.focused.append(("gone", str(error)))

    def pump(self, condition, what, limit=PATIENCE):
        """Delivers the bus's events until condition holds; fails after limit seconds."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + limit
        while not condition():
            while context.pending():
                context.iteration(False)
            if time.monotonic() > deadline:
                raise AssertionError(f"gave up waiting for {what}; focus went to {self.focused}")
            time.sleep(0.02)

    def after(self, action, name):
        """Runs action and waits until the focus lands on an object called name; answers every
        focus on the way."""
        self.focused.clear()
        action()
        self.pump(lambda: self.focused and self.focused[-1][1] == name, repr(name))
        return list(self.focused)


class DiaryHeard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stack = contextlib.ExitStack()
        runtime = cls.stack.enter_context(tempfile.TemporaryDirectory(prefix="orvane-atspi-"))
        os.chmod(runtime, 0o700)
        cls.stack.enter_context(AccessibilityBus(runtime))
        # Imported once the bus is up: the library finds the bus when it starts.
        import pyatspi
        cls.pyatspi = pyatspi
        cls.listener = FocusListener(pyatspi)
        cls.stack.callback(cls.listener.close)
        cls.x = cls.stack.enter_context(XSession())
        locale_folder = cls.stack.enter_context(temporary_folder())
        cls.env = dict(cls.x.env(french_environment(locale_folder)), XDG_RUNTIME_DIR=runtime)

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

    def write_notes(self, *days):
        for day in days:
            with open(os.path.join(self.diary.folder, note_name(day)), "wb") as f:
                f.write(b"Anniversaire\r\n")

    def start(self):
        """Starts the diary and waits until the screen reader hears its note box."""
        env = dict(self.env, HOME=self.diary.folder)
        self.listener.focused.clear()
        self.process = subprocess.Popen([self.diary.program], env=diary_clock(env), cwd="/",
                                        preexec_fn=die_with_parent)
        self.window = wait_for("the diary's window", lambda: self.x.visible_windows("Orvane"))[0]
        self.x.xdotool("windowactivate", "--sync", self.window)
        self.listener.pump(lambda: ("text", box_name(TODAY)) in self.listener.focused,
                           "the note box")
        return self.application()

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            if application is not None and application.get_process_id() == self.process.pid:
                return application
        raise AssertionError("the diary is not on the accessibility bus")

    def find_all(self, root, role):
        """Every object of this role under root, table cells left out."""
        found = []
        for i in range(root.childCount):
            child = root.getChildAtIndex(i)
            if child is None:
                continue
            if child.getRole() == role:
                found.append(child)
            if child.getRole() not in (self.pyatspi.ROLE_TABLE_CELL,
                                       self.pyatspi.ROLE_TABLE_COLUMN_HEADER,
                                       self.pyatspi.ROLE_TABLE_ROW_HEADER):
                found.extend(self.find_all(child, role))
        return found

    def day_grid(self, application):
        """The calendar's table of days: the table with columns."""
        for table in self.find_all(application, self.pyatspi.ROLE_TABLE):
            with contextlib.suppress(NotImplementedError):
                if table.queryTable().nColumns == 7:
                    return table
        raise AssertionError("no table of days")

    def key(self, *keys):
        return lambda: self.x.xdotool("key", *keys)

    def test_each_day_reached_is_spoken_in_full(self):
        noted = [TODAY + datetime.timedelta(days=1), TODAY - datetime.timedelta(days=34)]
        self.write_notes(*noted)
        application = self.start()

        # Entering the calendar says the calendar, then its selected day: today.
        heard = self.listener.after(self.key("Tab"), spoken(TODAY))
        print("Tab:", heard)
        self.assertIn(("table", "Calendrier"), heard)
        self.assertLess(heard.index(("table", "Calendrier")),
                        heard.index(("table cell", spoken(TODAY))))

        # Up five times from tomorrow is five weeks back: another month, whatever today is.
        steps = [("Right", TODAY + datetime.timedelta(days=1))]
        steps += [("Up", TODAY + datetime.timedelta(days=1 - 7 * week)) for week in range(1, 6)]
        page_down = add_months(steps[-1][1], 1)
        steps += [("Next", page_down), ("Prior", add_months(page_down, -1))]
        for key, day in steps:
            with self.subTest(key=key, day=day.isoformat()):
                heard = self.listener.after(self.key(key), spoken(day, day in noted))
                print(f"{key}: {heard[-1][1]}")
                self.assertEqual(heard[-1], ("table cell", spoken(day, day in noted)))
                self.assertNotIn("gone", [role for role, _ in heard])

        # A click says the day clicked: the fourth day of the third week of the page.
        clicked = first_shown(steps[-1][1]) + datetime.timedelta(days=2 * 7 + 3)
        cell = self.day_grid(application).queryTable().getAccessibleAt(2, 3)
        x, y, width, height = cell.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        heard = self.listener.after(lambda: self.x.click(x + width // 2, y + height // 2),
                                    spoken(clicked, clicked in noted))
        print(f"click: {heard[-1][1]}")
        self.assertEqual(heard[-1], ("table cell", spoken(clicked, clicked in noted)))

    def test_calendar_controls_say_what_they_are(self):
        application = self.start()
        # The application's name begins every braille line; the image under the calendar is
        # not showing, so that flat review passes it by.
        self.assertEqual(application.name, "Orvane")
        images = self.find_all(application, self.pyatspi.ROLE_IMAGE)
        self.assertTrue(images)
        for image in images:
            self.assertFalse(image.getState().contains(self.pyatspi.STATE_SHOWING))
        # The month button opens its menu: Qt 6.8 says so by its role, Qt 6.4 does not.
        buttons = [b.name for role in (self.pyatspi.ROLE_PUSH_BUTTON,
                                       self.pyatspi.ROLE_PUSH_BUTTON_MENU)
                   for b in self.find_all(application, role)]
        for name in ("Mois précédent", "Mois suivant", f"Mois : {FRENCH_MONTHS[TODAY.month - 1]}",
                     f"Année : {TODAY.year}", "Annuler", "Effacer", "Valider", "Quitter"):
            self.assertIn(name, buttons)
        self.assertIn("Année", [s.name for s in self.find_all(application,
                                                              self.pyatspi.ROLE_SPIN_BUTTON)])

        grid = self.day_grid(application)
        self.assertEqual(grid.name, "Calendrier")
        table = grid.queryTable()
        self.assertEqual((table.nRows, table.nColumns), (6, 7))
        self.assertEqual([table.getColumnDescription(c) for c in range(7)], WEEKDAYS)
        first = first_shown(TODAY)
        weeks = [f"semaine {(first + datetime.timedelta(days=7 * row)).isocalendar()[1]}"
                 for row in range(6)]
        self.assertEqual([table.getRowDescription(row) for row in range(6)], weeks)
        for row in range(6):
            for column in range(7):
                day = first + datetime.timedelta(days=7 * row + column)
                self.assertEqual(table.getAccessibleAt(row, column).name, spoken(day))

        # The headers are among the grid's children; the corner above the week numbers heads
        # their column.
        showing = [child for child in grid
                   if child.getState().contains(self.pyatspi.STATE_SHOWING)]
        self.assertEqual([child.name for child in showing
                          if child.getRole() == self.pyatspi.ROLE_TABLE_COLUMN_HEADER],
                         ["semaine"] + WEEKDAYS)
        self.assertEqual([child.name for child in showing
                          if child.getRole() == self.pyatspi.ROLE_TABLE_ROW_HEADER], weeks)
        # A day tells no row of its own: a screen reader asking the table for it gets none
        # (Qt 6.4 answers with an error), and so reads no whole week when the selected day
        # moves to another row.
        cell = table.getAccessibleAt(2, 3)
        try:
            row = table.getRowAtIndex(cell.getIndexInParent())
        except GLib.GError:
            row = -1
        self.assertEqual(row, -1)

    def test_misspelled_words_are_told_and_the_menu_key_suggests(self):
        with open(os.path.join(self.diary.folder, note_name(TODAY)), "wb") as f:
            f.write("Je suiss allé à l'école aujourd'hui.\r\nUn chatt noir.\r\n".encode())
        application = self.start()
        (box,) = [t for t in self.find_all(application, self.pyatspi.ROLE_TEXT)
                  if t.name == box_name(TODAY)]
        text = box.queryText()

        def run_at(offset):
            """The attributes of the run that holds offset, and the run's bounds."""
            attributes, start, end = text.getAttributes(offset)
            pairs = dict(pair.split(":", 1) for pair in attributes.split(";") if pair)
            return pairs.get("invalid"), start, end

        # The dictionary comes after the first paint, and the note's check after it.
        self.listener.pump(lambda: run_at(3)[0] == "spelling", "the misspelled word")
        self.assertEqual(run_at(3), ("spelling", 3, 8))
        self.assertEqual(text.getText(3, 8), "suiss")
        for offset in (0, 9, 17, 30):
            with self.subTest(offset=offset):
                self.assertIsNone(run_at(offset)[0])
        self.assertEqual(run_at(40), ("spelling", 40, 45))

        # The menu key opens the box's menu for the word at the cursor: its suggestions first.
        # The menu is no child of the application (Qt leaves popups out): it is reached as
        # Orca reaches it, by the focus of its first item.
        self.key("ctrl+End", "Up", "Right", "Right", "Right", "Right")()
        self.listener.pump(lambda: text.caretOffset == 41, "the cursor in the word")
        items = []

        def on_focus(event):
            if event.detail1 == 1 and event.source.getRole() == self.pyatspi.ROLE_MENU_ITEM:
                menu = event.source.parent
                items[:] = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]

        self.pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        self.addCleanup(self.pyatspi.Registry.deregisterEventListener, on_focus,
                        "object:state-changed:focused")
        self.key("Menu")()
        # Down takes the focus to the menu's first item once the menu is up.
        for _ in range(10):
            self.key("Down")()
            with contextlib.suppress(AssertionError):
                self.listener.pump(lambda: items, "an item of the menu", limit=2)
            if items:
                break
        self.assertTrue(items, "no item of the menu took the focus")
        print("menu:", items)
        add = items.index("Ajouter au dictionnaire")
        self.assertIn("chat", items[:add])
        self.assertEqual(items[add + 1], "Vérifier l'orthographe")
        self.key("Escape")()
        with open(os.path.join(self.diary.folder, note_name(TODAY)), "rb") as f:
            self.assertEqual(f.read(), "Je suiss allé à l'école aujourd'hui.\r\nUn chatt noir."
                             "\r\n".encode())

    def test_enter_saves_and_the_day_then_says_its_note(self):
        application = self.start()
        note = os.path.join(self.diary.folder, note_name(TODAY))
        self.x.xdotool("type", "--delay", "15", "Bonjour")
        self.listener.after(self.key("Tab"), spoken(TODAY))
        for button in ("Effacer", "Annuler", "Valider"):
            self.listener.after(self.key("Tab"), button)
        self.listener.renamed.clear()
        self.key("Return")()
        wait_for("the note saved by Enter", lambda: os.path.exists(note))
        with open(note, "rb") as f:
            self.assertEqual(f.read(), b"Bonjour\r\n")
        # A screen reader that read the day before the save learns its new name.
        renamed = ("table cell", spoken(TODAY, note=True))
        self.listener.pump(lambda: renamed in self.listener.renamed, repr(renamed))

        # Back in the calendar, the day now says it has a note.
        for button in ("Annuler", "Effacer"):
            self.listener.after(self.key("shift+Tab"), button)
        self.listener.after(self.key("shift+Tab"), spoken(TODAY, note=True))
        self.assertEqual(self.day_grid(application).queryTable().nColumns, 7)

        # The keypad's Enter on "Annuler" drops the typing: the box takes the focus back.
        self.listener.after(self.key("shift+Tab"), box_name(TODAY))
        self.x.xdotool("type", "--delay", "15", " encore")
        for name in (spoken(TODAY, note=True), "Effacer", "Annuler"):
            self.listener.after(self.key("Tab"), name)
        self.listener.after(self.key("KP_Enter"), box_name(TODAY))
        with open(note, "rb") as f:
            self.assertEqual(f.read(), b"Bonjour\r\n")


if __name__ == "__main__":
    BUILT = os.path.abspath(sys.argv.pop(1))
    reaped.run(lambda: unittest.main(verbosity=2), session_bus=True)
