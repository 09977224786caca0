#!/usr/bin/env python3
"""Installs the diary into a temporary HOME, checks the program, menu entry and icons, then
uninstalls it and checks that every note stays."""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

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

        entry_file = data / "applications" / "orvane.desktop"
        validation = subprocess.run(["desktop-file-validate", str(entry_file)],
                                    capture_output=True, text=True)
        self.assertEqual((validation.returncode, validation.stdout + validation.stderr), (0, ""))
        entry = read_entry(entry_file)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Orvane")
        self.assertEqual(entry["Comment"], "Une note pour chaque jour du calendrier")
        self.assertEqual(entry["Categories"], "Office;Calendar;")
        self.assertEqual(entry["Icon"], "orvane")
        self.assertEqual(exec_arguments(entry["Exec"]), [str(program)])
        self.assertEqual(entry["TryExec"], str(program))

        icons = data / "icons" / "hicolor"
        for side in (16, 32):
            icon = icons / f"{side}x{side}" / "apps" / "orvane.png"
            self.assertEqual(png_size(icon), (side, side))
            self.assertEqual(icon.read_bytes(), (self.res / f"orvane-{side}.png").read_bytes())
        self.assertEqual((icons / "scalable" / "apps" / "orvane.svg").read_bytes(),
                         (self.res / "orvane.svg").read_bytes())

    def assertNothingRegistered(self, data):
        icons = data / "icons" / "hicolor"
        for path in (data / "applications" / "orvane.desktop",
                     icons / "16x16" / "apps" / "orvane.png",
                     icons / "32x32" / "apps" / "orvane.png",
                     icons / "scalable" / "apps" / "orvane.svg"):
            self.assertFalse(path.exists(), path)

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


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--program", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
