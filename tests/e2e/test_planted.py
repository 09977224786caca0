"""Nothing planted beside the diary, or in the folder it is started from, is opened: plugins of
every kind Qt loads (each a real library that leaves a trace when loaded) and a qt.conf that
would give Qt another plugin folder, whose platform plugin would then open the window. The
built program, copied into a notes folder, is started among them under X and on Wayland; once
its window is up on the platform asked for, no trace is there and no planted file or folder has
been opened (inotify watches every planted folder), while the platform plugin and Qt's own
translations have been opened in the folders where the system installed Qt.

Usage: test_planted.py PATH-TO-BUILT-ORVANE PLANTED-PLUGINS-FOLDER QT-PLUGINS QT-TRANSLATIONS"""

import contextlib
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import unittest

from test_wayland import WindowLog, listening
from xsession import Diary, XSession, die_with_parent, temporary_folder, wait_for

BUILT = None
PLANTED = None
QT_PLUGINS = None
QT_TRANSLATIONS = None
SOCKET = "orvane-planted"

IN_OPEN = 0x20
IN_NONBLOCK = 0o4000
IN_CLOEXEC = 0o2000000
EVENT = struct.Struct("iIII")


class OpenWatch:
    """What is opened in a set of folders, by name, as inotify reports it."""

    def __init__(self):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(IN_NONBLOCK | IN_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.folders = {}

    def add(self, folder):
        wd = self.libc.inotify_add_watch(self.fd, os.fsencode(folder), IN_OPEN)
        if wd < 0:
            raise OSError(ctypes.get_errno(), f"inotify_add_watch {folder}")
        self.folders[wd] = folder

    def opened(self):
        """Every path opened since the last call: a folder's own path when it was opened."""
        found = []
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return found
            offset = 0
            while offset < len(data):
                wd, _, _, length = EVENT.unpack_from(data, offset)
                offset += EVENT.size
                name = data[offset:offset + length].rstrip(b"\0").decode()
                offset += length
                found.append(os.path.join(self.folders[wd], name) if name else self.folders[wd])

    def close(self):
        os.close(self.fd)


def plant(folder, qt_folder):
    """Every planted plugin in its kind's folder under folder, and a qt.conf (and a qt6.conf,
    which Qt 6 reads first) that gives qt_folder as Qt's plugin folder, where a planted platform
    plugin stands for xcb and wayland. Gives every folder planted."""
    folders = [folder]
    for kind in sorted(os.listdir(PLANTED)):
        shutil.copytree(os.path.join(PLANTED, kind), os.path.join(folder, kind))
        folders.append(os.path.join(folder, kind))
    platforms = os.path.join(qt_folder, "platforms")
    if not os.path.exists(platforms):
        shutil.copytree(os.path.join(PLANTED, "platforms"), platforms)
        folders += [qt_folder, platforms]
    for name in ("qt.conf", "qt6.conf"):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as conf:
            conf.write(f"[Paths]\nPlugins={qt_folder}\n")
    return folders


def traces(folders):
    return [os.path.join(f, name) for f in folders for name in os.listdir(f)
            if name.endswith(".loaded")]


class NothingPlantedRuns(unittest.TestCase):

    def setUp(self):
        stack = contextlib.ExitStack()
        self.addCleanup(stack.close)
        work = stack.enter_context(temporary_folder())
        self.notes = os.path.join(work, "notes")
        started_from = os.path.join(work, "downloads")
        os.mkdir(self.notes)
        os.mkdir(started_from)
        self.diary = Diary(BUILT, self.notes)
        qt_folder = os.path.join(work, "qt")
        self.folders = (plant(self.notes, qt_folder) + plant(started_from, qt_folder))
        self.cwd = started_from
        self.runtime = os.path.join(work, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.base = {k: v for k, v in os.environ.items()
                     if not k.startswith(("QT_", "WAYLAND_", "XDG_")) and k != "DISPLAY"}
        # A German desktop, so that Qt loads its own translation: the locale need not be
        # installed, Qt takes the language from LANG.
        self.base.update(HOME=work, XDG_RUNTIME_DIR=self.runtime, LANG="de_DE.UTF-8")
        self.base.pop("LANGUAGE", None)
        self.watch = OpenWatch()
        stack.callback(self.watch.close)
        for folder in self.folders:
            self.watch.add(folder)
        self.qt_platforms = os.path.join(QT_PLUGINS, "platforms")
        self.watch.add(self.qt_platforms)
        self.watch.add(QT_TRANSLATIONS)
        self.stack = stack

    def start(self, env, **kwargs):
        process = subprocess.Popen([self.diary.program], env=env, cwd=self.cwd,
                                   preexec_fn=die_with_parent, **kwargs)
        self.stack.callback(stop, process)
        return process

    def assert_only_qt_opened(self, platform):
        """Nothing planted was opened or loaded; the platform plugin and Qt's translation were
        opened where the system installed Qt."""
        # Read before the test lists the folders itself.
        opened = set(self.watch.opened())
        qt = {os.path.basename(p) for p in opened if os.path.dirname(p) == self.qt_platforms}
        self.assertTrue([name for name in qt if platform in name], qt)
        self.assertTrue([p for p in opened if os.path.dirname(p) == QT_TRANSLATIONS
                         and os.path.basename(p).startswith("qtbase_de")], opened)
        # The program itself, its folder (the notes are read through it) and the notes may be
        # opened there; nothing else.
        allowed = {self.diary.program, self.notes}
        planted = sorted(p for p in opened if any(p == f or os.path.dirname(p) == f
                                                  for f in self.folders)
                         and p not in allowed and not p.endswith(".jnl"))
        self.assertEqual(planted, [])
        self.assertEqual(traces(self.folders), [])

    def test_under_x(self):
        session = self.stack.enter_context(XSession(window_manager=False))
        process = self.start(session.env(self.base), stderr=subprocess.DEVNULL)
        wait_for("the diary's window", lambda: process.poll() is not None
                 or session.visible_windows("Orvane"))
        self.assertIsNone(process.poll(), "the diary ended")
        window = session.diary_window()
        # The last step of start-up, after the first paint, draws the icon, with Qt's image
        # and icon plugins: once it is on the window, everything of start-up has been loaded.
        wait_for("the window's icon", lambda: session.icon_sizes(window))
        self.assertIsNone(process.poll())
        self.assert_only_qt_opened("xcb")

    def test_on_wayland(self):
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--use-pixman",
             "--no-config", "--idle-time=0"],
            env=self.base, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        self.stack.callback(stop, weston)
        wait_for("Weston to listen", lambda: weston.poll() is not None
                 or listening(os.path.join(self.runtime, SOCKET)))
        self.assertIsNone(weston.poll(), "Weston ended")
        log_path = os.path.join(self.runtime, "client.log")
        env = dict(self.base, XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY=SOCKET,
                   WAYLAND_DEBUG="client")
        with open(log_path, "wb") as log:
            process = self.start(env, stdout=log, stderr=subprocess.STDOUT)

        def read():
            with open(log_path, encoding="utf-8", errors="replace") as f:
                return f.read()

        wait_for("the diary's window on Weston",
                 lambda: process.poll() is not None or WindowLog(read()).shown())
        self.assertIsNone(process.poll(), "the diary ended:\n" + read()[-3000:])
        # The icon's step after the first paint, which Wayland does not show, loads the same
        # image and icon plugins under X, where the other test waits for it.
        self.assert_only_qt_opened("wayland")


def stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()


if __name__ == "__main__":
    QT_TRANSLATIONS = os.path.realpath(sys.argv.pop(4))
    QT_PLUGINS = os.path.realpath(sys.argv.pop(3))
    PLANTED = os.path.abspath(sys.argv.pop(2))
    BUILT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
