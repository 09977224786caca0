#!/usr/bin/env python3
"""Installing the diary for its user, checked in a temporary HOME or prefix:
- scripts/install and scripts/uninstall: the program, menu entry, metainfo and icons, every note
  kept;
- `cmake --install` into a prefix: a program that keeps its notes beside itself;
- `scripts/orvane open`: only what running needs, the program installed and started from its
  folder, its notes safe from the build folder;
- by every route, a program that looks for its libraries only where the system keeps them, never
  in the folder it is started from.
The diary is driven under a private X server with real clicks and keys."""

import argparse
import contextlib
import datetime
import fnmatch
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path
from xml.etree import ElementTree

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
import reaped  # noqa: E402
from xsession import (APP_ID, PATIENCE, XSession, die_with_parent,  # noqa: E402
                      french_environment, note_name, notes_in, temporary_folder, wait_for)

ARGS = None
NOTE = "jeudi 24 décembre 2026.jnl"
NOTE_BYTES = b"Premi\xc3\xa8re ligne\r\n"


def run(script, *arguments, home, data_home=None, user=None, source=None):
    env = dict(os.environ, HOME=str(home))
    env.pop("XDG_DATA_HOME", None)
    if data_home:
        env["XDG_DATA_HOME"] = str(data_home)
    command = ["bash", str(Path(source or ARGS.source) / "scripts" / script), *map(str, arguments)]
    if user:
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", *command]
    return subprocess.run(command, env=env, capture_output=True, text=True)


def read_entry(path):
    """The keys of the [Desktop Entry] group, values unescaped."""
    entry = {}
    group = None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            group = line
        elif "=" in line and group == "[Desktop Entry]":
            key, value = line.split("=", 1)
            entry[key] = (value.replace("\\\\", "\0").replace("\\s", " ").replace("\\n", "\n")
                          .replace("\\t", "\t").replace("\0", "\\"))
    return entry


def exec_arguments(value):
    """Splits an Exec value into its arguments, as a desktop launching the entry does."""
    arguments, current, quoted, i = [], None, False, 0
    while i < len(value):
        c = value[i]
        if quoted and c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
            current += value[i + 1]
            i += 1
        elif c == '"':
            quoted = not quoted
            current = current or ""
        elif c == " " and not quoted:
            if current is not None:
                arguments.append(current)
            current = None
        elif c == "%":
            if value[i + 1] != "%":
                raise ValueError(f"field code in Exec: {value}")
            current = (current or "") + "%"
            i += 1
        else:
            current = (current or "") + c
        i += 1
    if quoted:
        raise ValueError(f"unterminated quote in Exec: {value}")
    if current is not None:
        arguments.append(current)
    return arguments


def png_size(path):
    header = path.read_bytes()[:24]
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


def validate(*command):
    """Runs a validator; gives its exit status and what it printed."""
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def dynamic_section(program):
    return subprocess.run(["readelf", "-d", "-W", str(program)], capture_output=True, text=True,
                          check=True).stdout


def unsafe_search_path(program):
    """The entries of the program's own library search path (RPATH and RUNPATH) that are not
    absolute: an empty entry is the folder the program is started from, a relative one lies
    below it, and $ORIGIN is wherever the program was copied to."""
    entries = []
    for line in dynamic_section(program).splitlines():
        found = re.search(r"\((?:RPATH|RUNPATH)\)\s+Library r(?:un)?path: \[(.*)\]$", line)
        if found:
            entries += found.group(1).split(":")
    return [e for e in entries if not e.startswith("/")]


def plant_libraries(folder, program):
    """Puts into folder a working copy of each Qt library the program needs, as a download
    folder or a USB stick might hold them; gives their names."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(libQt6[^]]*)\]",
                        dynamic_section(program))
    # Resolved from the root folder, which holds no library.
    resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)", subprocess.run(
        ["ldd", str(program)], capture_output=True, text=True, check=True, cwd="/").stdout,
        re.MULTILINE))
    for name in needed:
        shutil.copy(resolved[name], folder / name)
    return needed


def appstream_validate(command, path):
    """appstreamcli's strict validation of a metainfo file or an installed tree.

    AppStream before 1.0 (Debian 12's 0.16) does not know the <developer> element that 1.0 asks
    for, and calls it an unknown tag: there that hint alone does not fail. AppStream 1.0 still
    reports every unknown tag."""
    version = subprocess.run(["appstreamcli", "--version"], capture_output=True,
                             text=True).stdout.split()[-1]
    lenient = ["--override=unknown-tag=pedantic"] if int(version.split(".")[0]) < 1 else []
    return validate("appstreamcli", command, "--no-net", "--strict", *lenient, str(path))


def icon_files(icons, name):
    return [icons / "16x16" / "apps" / f"{name}.png", icons / "32x32" / "apps" / f"{name}.png",
            icons / "scalable" / "apps" / f"{name}.svg"]


class InstallTest(unittest.TestCase):
    def setUp(self):
        self.home = Path(tempfile.mkdtemp(prefix="orvane-home-"))
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.res = Path(ARGS.source) / "res"

    def assertRuns(self, result):
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def assertInstalled(self, folder, data):
        program = folder / "orvane"
        self.assertEqual(program.read_bytes(), Path(ARGS.program).read_bytes())
        self.assertTrue(os.access(program, os.X_OK))
        self.assertEqual(unsafe_search_path(program), [])

        # One entry, named after the app id: an earlier install's orvane.desktop is gone.
        self.assertEqual([p.name for p in (data / "applications").iterdir()],
                         [f"{APP_ID}.desktop"])
        entry_file = data / "applications" / f"{APP_ID}.desktop"
        self.assertEqual(validate("desktop-file-validate", str(entry_file)), (0, ""))
        entry = read_entry(entry_file)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Orvane")
        self.assertEqual(entry["Comment"], "A note for each day of the calendar")
        self.assertEqual(entry["Comment[fr]"], "Une note pour chaque jour du calendrier")
        self.assertEqual(entry["Categories"], "Office;Calendar;")
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["StartupWMClass"], APP_ID)
        # GLib looks for the program of Exec before it undoes %%: env stands first then.
        starter = ["env"] if "%" in str(program) else []
        self.assertEqual(exec_arguments(entry["Exec"]), starter + [str(program)])
        self.assertEqual(entry["TryExec"], str(program))
        # Apart from where it starts the program, the entry is the one of res/.
        written = {k: v for k, v in entry.items() if k not in ("Exec", "TryExec")}
        shipped = {k: v for k, v in read_entry(self.res / f"{APP_ID}.desktop").items()
                   if k not in ("Exec", "TryExec")}
        self.assertEqual(written, shipped)

        icons = data / "icons" / "hicolor"
        for side in (16, 32):
            icon = icons / f"{side}x{side}" / "apps" / f"{APP_ID}.png"
            self.assertEqual(png_size(icon), (side, side))
            self.assertEqual(icon.read_bytes(), (self.res / f"orvane-{side}.png").read_bytes())
        self.assertEqual((icons / "scalable" / "apps" / f"{APP_ID}.svg").read_bytes(),
                         (self.res / "orvane.svg").read_bytes())
        for old in icon_files(icons, "orvane"):
            self.assertFalse(old.exists(), old)

        metainfo = data / "metainfo" / f"{APP_ID}.metainfo.xml"
        self.assertEqual(metainfo.read_bytes(),
                         (self.res / f"{APP_ID}.metainfo.xml").read_bytes())
        status, report = appstream_validate("validate", metainfo)
        self.assertEqual(status, 0, report)
        if data.name == "share":
            # The metainfo, seen from the tree it was installed in, finds its menu entry.
            status, report = appstream_validate("validate-tree", data.parent)
            self.assertEqual(status, 0, report)

    def assertNothingRegistered(self, data):
        icons = data / "icons" / "hicolor"
        for path in (data / "applications" / f"{APP_ID}.desktop",
                     data / "applications" / "orvane.desktop",
                     data / "metainfo" / f"{APP_ID}.metainfo.xml",
                     *icon_files(icons, APP_ID), *icon_files(icons, "orvane")):
            self.assertFalse(path.exists(), path)

    def test_metainfo_gives_the_project_version_as_its_newest_release(self):
        component = ElementTree.parse(self.res / f"{APP_ID}.metainfo.xml").getroot()
        releases = component.findall("releases/release")
        self.assertTrue(releases)
        self.assertEqual(releases[0].get("version"), ARGS.version)
        datetime.date.fromisoformat(releases[0].get("date"))
        self.assertTrue(component.findtext("url[@type='homepage']"))
        developer = component.find("developer")
        self.assertIsNotNone(developer)
        self.assertTrue(developer.get("id"))
        self.assertTrue(developer.findtext("name"))

    def test_default_folder_reinstall_and_uninstall_keep_notes(self):
        folder = self.home / "Orvane"
        data = self.home / ".local" / "share"
        self.assertRuns(run("install", "--program", ARGS.program, home=self.home))
        self.assertInstalled(folder, data)

        (folder / NOTE).write_bytes(NOTE_BYTES)
        self.assertRuns(run("install", "--program", ARGS.program, home=self.home))
        self.assertInstalled(folder, data)
        self.assertEqual(sorted(p.name for p in folder.iterdir()), sorted([NOTE, "orvane"]))

        result = run("uninstall", home=self.home)
        self.assertRuns(result)
        self.assertIn(str(folder), result.stdout)
        self.assertFalse((folder / "orvane").exists())
        self.assertNothingRegistered(data)
        self.assertEqual([p.name for p in folder.iterdir()], [NOTE])
        self.assertEqual((folder / NOTE).read_bytes(), NOTE_BYTES)

    def test_chosen_folder_with_awkward_name(self):
        folder = self.home / 'Mon "journal" $HOME `date` 100% \\ été'
        data = self.home / "données"
        self.assertRuns(run("install", "--program", ARGS.program, folder, home=self.home,
                            data_home=data))
        self.assertInstalled(folder, data)
        self.assertFalse((self.home / "Orvane").exists())

        # Found again through the menu entry; with no note left, the folder goes too.
        self.assertRuns(run("uninstall", home=self.home, data_home=data))
        self.assertNothingRegistered(data)
        self.assertFalse(folder.exists())

    def test_earlier_install_named_orvane(self):
        """Earlier installs named the entry and the icons orvane: installing again replaces
        them, and uninstalling finds the folder from the old entry and removes them."""
        for script in ("install", "uninstall"):
            with self.subTest(script):
                home = self.home / script
                folder = home / "Journal"
                data = home / ".local" / "share"
                folder.mkdir(parents=True)
                shutil.copy(ARGS.program, folder / "orvane")
                (folder / NOTE).write_bytes(NOTE_BYTES)
                (data / "applications").mkdir(parents=True)
                (data / "applications" / "orvane.desktop").write_text(
                    f"[Desktop Entry]\nType=Application\nName=Orvane\n"
                    f"Exec=\"{folder}/orvane\"\nTryExec={folder}/orvane\nIcon=orvane\n",
                    encoding="utf-8")
                for icon in icon_files(data / "icons" / "hicolor", "orvane"):
                    icon.parent.mkdir(parents=True, exist_ok=True)
                    icon.write_bytes(b"old")

                arguments = ["--program", ARGS.program, folder] if script == "install" else []
                self.assertRuns(run(script, *arguments, home=home))
                if script == "install":
                    self.assertInstalled(folder, data)
                else:
                    self.assertNothingRegistered(data)
                    self.assertFalse((folder / "orvane").exists())
                self.assertEqual((folder / NOTE).read_bytes(), NOTE_BYTES)

    def test_unwritable_folder_is_refused_in_french(self):
        # Root writes anywhere: the case runs as an ordinary user, from copies it can read.
        user = 65534 if os.geteuid() == 0 else None
        work = Path(tempfile.mkdtemp(prefix="orvane-install-"))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        os.chmod(work, 0o755)
        shutil.copytree(Path(ARGS.source) / "scripts", work / "scripts")
        shutil.copytree(self.res, work / "res")
        shutil.copy(ARGS.program, work / "orvane")
        home = work / "home"
        home.mkdir()
        locked = work / "locked"
        locked.mkdir(mode=0o555)
        os.chmod(locked, 0o555)
        if user:
            os.chown(home, user, user)
        result = run("install", "--program", work / "orvane", locked / "Orvane", home=home,
                     user=user, source=work)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Installation d'Orvane impossible", result.stderr)
        self.assertIn(str(locked / "Orvane"), result.stderr)
        self.assertFalse((locked / "Orvane").exists())
        self.assertNothingRegistered(home / ".local" / "share")


class MenuEntryTest(unittest.TestCase):
    def test_entry_speaks_english_with_french_translations(self):
        """The menu entry's words are those of the metainfo: English first, then French."""
        res = Path(ARGS.source) / "res"
        entry = read_entry(res / f"{APP_ID}.desktop")
        metainfo = ElementTree.parse(res / f"{APP_ID}.metainfo.xml").getroot()
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        summary = {s.get(lang): s.text for s in metainfo.findall("summary")}
        self.assertEqual(entry["Name"], metainfo.findtext("name"))
        self.assertEqual(entry["Comment"], summary[None])
        self.assertEqual(entry["Comment[fr]"], summary["fr"])
        self.assertEqual(entry["GenericName"], "Diary")
        self.assertEqual(entry["GenericName[fr]"], "Journal")
        self.assertIn("diary", entry["Keywords"].split(";"))
        self.assertIn("journal", entry["Keywords[fr]"].split(";"))


class DiaryUnderX(unittest.TestCase):
    """A private X server, and the French locale, to drive the installed diary."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.x.__enter__()
        cls.addClassCleanup(cls.x.__exit__, None, None, None)
        locale = temporary_folder()
        cls.addClassCleanup(locale.cleanup)
        cls.env = cls.x.env(french_environment(locale.name))
        cls.env.pop("XDG_DATA_HOME", None)

    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="orvane-install-"))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.today = note_name(datetime.date.today())

    def start(self, command, env=None, output=subprocess.DEVNULL, cwd="/"):
        process = subprocess.Popen(command, env=env or self.env, cwd=cwd, stdout=output,
                                   stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        self.addCleanup(self.stop, process)
        return process

    def planted_folder(self, program):
        """A folder holding copies of the Qt libraries that program needs, to start it from."""
        folder = self.work / "Téléchargements"
        folder.mkdir()
        self.assertNotEqual(plant_libraries(folder, program), [])
        return folder

    def assertLoadedNothingFrom(self, process, folder):
        """Nothing that process has mapped, its libraries among them, comes from folder."""
        maps = Path(f"/proc/{process.pid}/maps").read_text(errors="replace").splitlines()
        self.assertTrue(any("libQt6Widgets.so.6" in line for line in maps))
        self.assertEqual([line for line in maps if str(folder) in line], [])

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.kill()
            process.wait()

    def window_of(self, process, limit=PATIENCE, output=None):
        """The diary's window, shown by process; fails at once if process ends first."""
        def shown():
            if process.poll() is not None:
                return True
            return [w for w in self.x.visible_windows("Orvane")
                    if self.x.window_type(w) == "NORMAL"]
        found = wait_for("the diary's window", shown, limit)
        if process.poll() is not None:
            self.fail(f"ended with {process.returncode} before its window showed:\n"
                      + (Path(output).read_text(errors="replace") if output else ""))
        return found[0]

    def save_and_quit(self, process, window, text, folder, notes):
        """Types text at the end of the box, saves it with "Valider", waits for notes in folder,
        then ends the diary with "Quitter"."""
        self.x.type_in_box(window, text)
        self.x.press(window, "BtValider")
        try:
            wait_for("the saved note", lambda: notes_in(folder) == notes)
        except AssertionError:
            self.assertEqual(notes_in(folder), notes)
        self.x.press(window, "BtQuitter")
        wait_for("the diary to end", lambda: process.poll() is not None)
        self.assertEqual(process.returncode, 0)


class CMakeInstallTest(DiaryUnderX):
    def test_prefix_holds_a_working_program_and_what_the_desktop_needs(self):
        prefix = self.work / "prefix"
        done = subprocess.run(["cmake", "--install", ARGS.build, "--prefix", str(prefix)],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

        share = prefix / "share"
        entry = share / "applications" / f"{APP_ID}.desktop"
        self.assertEqual(validate("desktop-file-validate", str(entry)), (0, ""))
        self.assertEqual(read_entry(entry)["Icon"], APP_ID)
        # A tree without metadata fails validation: this one is judged on the installed
        # metainfo, the one of res/.
        status, report = appstream_validate("validate-tree", prefix)
        self.assertEqual(status, 0, report)
        metainfo = f"{APP_ID}.metainfo.xml"
        self.assertEqual((share / "metainfo" / metainfo).read_bytes(),
                         (Path(ARGS.source) / "res" / metainfo).read_bytes())
        for icon in icon_files(share / "icons" / "hicolor", APP_ID):
            self.assertTrue(icon.is_file(), icon)

        folder = prefix / "bin"
        self.assertEqual(unsafe_search_path(folder / "orvane"), [])
        planted = self.planted_folder(folder / "orvane")
        process = self.start([str(folder / "orvane")], cwd=planted)
        window = self.window_of(process)
        self.assertLoadedNothingFrom(process, planted)
        self.save_and_quit(process, window, "Bonsoir", folder,
                           {self.today: b"Bonsoir\r\n"})


class InstallWhileOpenTest(DiaryUnderX):
    def test_saves_go_on_into_the_same_folder(self):
        """scripts/install replaces the program file while the diary runs from it: the diary
        keeps its notes in the folder that held it."""
        home = self.work / "home"
        home.mkdir()
        folder = home / "Orvane"
        self.assertRuns(run("install", "--program", ARGS.program, home=home))
        process = self.start([str(folder / "orvane")], dict(self.env, HOME=str(home)))
        window = self.window_of(process)
        self.x.type_in_box(window, "avant")
        self.x.press(window, "BtValider")
        wait_for("the first save", lambda: notes_in(folder) == {self.today: b"avant\r\n"})

        installed = os.stat(folder / "orvane").st_ino
        self.assertRuns(run("install", "--program", ARGS.program, home=home))
        self.assertNotEqual(os.stat(folder / "orvane").st_ino, installed)
        self.assertTrue(os.readlink(f"/proc/{process.pid}/exe").endswith(" (deleted)"))
        self.save_and_quit(process, window, " puis", folder, {self.today: b"avant puis"})

    def assertRuns(self, result):
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class OpenTest(DiaryUnderX):
    # Packages of the test command's tools, none of which running the diary needs.
    NOT_FOR_OPEN = ["clang*", "libclang*", "llvm*", "cppcheck", "xvfb", "xdotool", "openbox",
                    "x11-utils", "weston", "appstream", "desktop-file-utils", "imagemagick",
                    "python3*", "libxcb1-dev", "locales"]
    FOR_OPEN = ["cmake", "ninja-build", "g++", "pkg-config", "qt6-base-dev", "qt6-svg-dev",
                "qt6-translations-l10n", "qt6-wayland", "libenchant-2-dev", "hunspell-fr",
                "fonts-comic-neue"]
    FOR_TEST = ["weston", "qt6-wayland", "appstream", "desktop-file-utils", "xvfb", "xdotool",
                "openbox", "clang", "clang-tidy", "clang-format", "cppcheck"]

    @staticmethod
    def packages(command):
        done = subprocess.run(["bash", str(Path(ARGS.source) / "scripts" / "orvane"), "packages",
                               command], capture_output=True, text=True, check=True)
        return done.stdout.split()

    def test_packages(self):
        opening, testing = self.packages("open"), self.packages("test")
        for pattern in self.NOT_FOR_OPEN:
            with self.subTest(pattern):
                self.assertEqual(fnmatch.filter(opening, pattern), [])
        for name in self.FOR_OPEN:
            with self.subTest(name):
                self.assertIn(name, opening)
        for name in self.FOR_TEST:
            with self.subTest(name):
                self.assertIn(name, testing)
        # The test command installs everything open installs.
        self.assertEqual([p for p in opening if p not in testing], [])

    def test_open_starts_the_installed_copy_whose_notes_outlive_the_build(self):
        home = self.work / "home"
        home.mkdir()
        build = self.work / "build"
        folder = home / "Orvane"
        output = self.work / "open.log"
        env = dict(self.env, HOME=str(home), ORVANE_BUILD_DIR=str(build))
        with open(output, "wb") as log:
            process = self.start(["bash", str(Path(ARGS.source) / "scripts" / "orvane"), "open"],
                                 env, log)
        window = self.window_of(process, limit=600, output=output)

        # open ends as the program installed in ~/Orvane, built alone (with the tool that renders
        # its icon's large sizes).
        self.assertEqual(os.readlink(f"/proc/{process.pid}/exe"), str(folder / "orvane"))
        built = [str(p.relative_to(build)) for p in build.rglob("*")
                 if p.is_file() and os.access(p, os.X_OK) and "CMakeFiles" not in p.parts]
        self.assertEqual(sorted(built), ["app/orvane", "app/orvane_rendericon"])
        entry = read_entry(home / ".local" / "share" / "applications" / f"{APP_ID}.desktop")
        self.assertEqual(self.x.wm_class(window)[1], entry["StartupWMClass"])
        self.save_and_quit(process, window, "Bonjour", folder,
                           {self.today: b"Bonjour\r\n"})

        # Without the build folder, the menu entry starts the diary on the same note, even from
        # a folder that holds libraries of the same names.
        self.assertEqual(unsafe_search_path(folder / "orvane"), [])
        shutil.rmtree(build)
        planted = self.planted_folder(folder / "orvane")
        process = self.start(exec_arguments(entry["Exec"]), dict(self.env, HOME=str(home)),
                             cwd=planted)
        window = self.window_of(process)
        self.assertLoadedNothingFrom(process, planted)
        self.save_and_quit(process, window, "!", folder, {self.today: b"Bonjour\r\n!"})


class MenuEntryLaunchTest(DiaryUnderX):
    def test_desktop_starts_the_diary_from_an_awkward_folder(self):
        """gio launch, as a GLib desktop starts the entry, finds and starts the installed
        program even from a folder named with every character that the entry must quote."""
        for name in ('Mon journal', 'Mon "journal" $HOME 100% \\ été', '50%', 'a\\b `date`'):
            with self.subTest(name):
                home = self.work / name / "home"
                folder = self.work / name / name
                home.mkdir(parents=True)
                done = run("install", "--program", ARGS.program, folder, home=home)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                entry = home / ".local" / "share" / "applications" / f"{APP_ID}.desktop"
                # The diary inherits what gio writes to: a file, which no one waits to close.
                said = self.work / name / "gio.log"
                with open(said, "wb") as log:
                    launched = subprocess.run(["gio", "launch", str(entry)], stdout=log,
                                              stderr=subprocess.STDOUT,
                                              env=dict(self.env, HOME=str(home)))
                self.assertEqual(launched.returncode, 0, said.read_text(errors="replace"))

                window = self.x.diary_window()
                pid = int(self.x.xdotool("getwindowpid", window))
                self.addCleanup(self.end, pid)
                self.assertEqual(os.readlink(f"/proc/{pid}/exe"), str(folder / "orvane"))
                self.x.press(window, "BtQuitter")
                wait_for("the diary to end", lambda: not self.running(pid))

    @staticmethod
    def running(pid):
        """Whether pid runs: a process that ended may stay a zombie, no one being its parent."""
        try:
            with open(f"/proc/{pid}/stat") as f:
                return f.read().rpartition(")")[2].split()[0] != "Z"
        except FileNotFoundError:
            return False

    @staticmethod
    def end(pid):
        """Ends the diary that gio started, if it still runs."""
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True, help="the project's version, from CMake")
    ARGS, rest = parser.parse_known_args()
    reaped.run(lambda: unittest.main(argv=[sys.argv[0], *rest], verbosity=2))
