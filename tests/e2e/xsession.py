"""A private X server with a window manager, and the French locale, for driving the real diary."""

import ctypes
import datetime
import glob
import os
import shutil
import signal
import subprocess
import tempfile
import time


def shipped_app_id():
    """The name the desktop knows the diary by: that of the menu entry in res/, which names its
    metainfo and icons too, and its windows' app id."""
    res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
    entries = [name for name in os.listdir(res) if name.endswith(".desktop")]
    if len(entries) != 1:
        raise RuntimeError(f"res/ should hold one menu entry, not {entries}")
    return entries[0][:-len(".desktop")]


APP_ID = shipped_app_id()

# Where the window's controls lie, in twips (15 to a pixel): left, top, width, height.
TWIPS = {
    "Text1": (60, 2580, 5385, 1785),
    "BtAnnuler": (255, 4575, 1080, 345),
    "BtEffacer": (1550, 4575, 1080, 345),
    "BtValider": (2845, 4575, 1080, 345),
    "BtQuitter": (4140, 4575, 1080, 345),
}
CLIENT_SIZE = (round(5505 / 15), round(5010 / 15))

FRENCH_DAYS = ["lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"]
FRENCH_MONTHS = ["janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
                 "septembre", "octobre", "novembre", "décembre"]


def note_name(day):
    """The file name the diary gives a day's note: its long date in French."""
    return f"{FRENCH_DAYS[day.weekday()]} {day.day} {FRENCH_MONTHS[day.month - 1]} {day.year}.jnl"


# The instant the diary's clock stands still at when a suite runs on another day than the
# machine's: ORVANE_TEST_NOW, "YYYY-MM-DD hh:mm:ss" in the local time zone; unset, the machine's.
TEST_NOW = os.environ.get("ORVANE_TEST_NOW")


def diary_today():
    """The day the diary lives on."""
    if TEST_NOW:
        return datetime.datetime.strptime(TEST_NOW, "%Y-%m-%d %H:%M:%S").date()
    return datetime.date.today()


def diary_clock(env):
    """env for starting the diary, with its clock stopped at TEST_NOW by libfaketime when set.
    File times and the monotonic clock stay the machine's: Qt's timers run, and the diary's
    checks of what it wrote see the times the file system gives."""
    if not TEST_NOW:
        return env
    libraries = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
    if not libraries:
        raise RuntimeError("libfaketime is missing: install Debian's libfaketime")
    return dict(env, LD_PRELOAD=libraries[0], FAKETIME=TEST_NOW, FAKETIME_DONT_FAKE_MONOTONIC="1",
                NO_FAKE_STAT="1")


def die_with_parent():
    """Run in a child before it starts: the kernel kills the child if this process dies, even
    killed without a chance to clean up (a test timeout)."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGKILL)


# How long a test waits for what it expects before failing: enough for a loaded machine (two
# cores building and running other suites, the first start of Qt on a new system); a wait ends
# as soon as the awaited thing happens.
PATIENCE = 120.0


def wait_for(what, condition, limit=PATIENCE):
    """Polls condition until it gives something true; fails after limit seconds."""
    deadline = time.monotonic() + limit
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.05)


def french_environment(folder):
    """LANG=fr_FR.UTF-8 for the diary, compiling the locale into folder when the system lacks it.

    Falls back to C.UTF-8 (and says so) when the locale cannot be compiled."""
    env = locale_environment(folder, "fr_FR")
    if env is None:
        env = locale_environment(folder, "C")
    return env


def locale_environment(folder, name):
    """LANG=name.UTF-8 (LANG=C.UTF-8 for "C"), compiling the locale into folder when the system
    lacks it; None when it cannot be compiled."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "QT_"))}
    env.pop("LANGUAGE", None)
    env["LANG"] = f"{name}.UTF-8"
    installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if name == "C" or f"{name}.utf8" in installed:
        return env
    target = os.path.join(folder, "locale")
    os.makedirs(target, exist_ok=True)
    made = subprocess.run(["localedef", "-i", name, "-f", "UTF-8",
                           os.path.join(target, f"{name}.UTF-8")],
                          capture_output=True, text=True)
    if made.returncode != 0:
        print(f"{name}.UTF-8 cannot be made here:", made.stderr.strip())
        return None
    os.chmod(folder, 0o755)
    for root, dirs, files in os.walk(target):
        os.chmod(root, 0o755)
        for file in files:
            os.chmod(os.path.join(root, file), 0o644)
    env["LOCPATH"] = target
    return env


class XSession:
    """Xvfb on a free display, with openbox to give windows a frame and a close box.

    Use it as a context manager: both are stopped on the way out, whatever happened."""

    def __init__(self, window_manager=True):
        self.window_manager = window_manager
        self.processes = []
        self.display = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        # openbox has been seen to end at once, silently, on a loaded machine: the server and
        # openbox are then made anew, on another display, and what happened is told at the end.
        ended = []
        for _ in range(3):
            self._start_server()
            if not self.window_manager:
                return
            why = self._start_window_manager()
            if why is None:
                return
            ended.append(why)
            self.__exit__(None, None, None)
            time.sleep(0.5)
        raise RuntimeError(f"openbox ended before taking the screen, three times: {ended}")

    def _start_server(self):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        self.processes.append(server)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def _start_window_manager(self):
        """Starts openbox and waits until it has taken the screen; None then, else what is
        known of its end."""
        server = self.processes[0]
        with tempfile.TemporaryFile() as log:
            manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                       stdout=subprocess.DEVNULL, stderr=log,
                                       preexec_fn=die_with_parent)
            self.processes.append(manager)

            def running():
                if "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                           check=False):
                    return "running"
                return "ended" if manager.poll() is not None else None
            # Generous: on a busy machine, with every suite starting its own, 20 s fell short.
            if wait_for("the window manager", running, 120) == "running":
                return None
            log.seek(0)
            return (f"on {self.display}, status {manager.returncode}, server "
                    f"{'running' if server.poll() is None else f'ended {server.returncode}'}, "
                    f"said {log.read().decode(errors='replace')!r}")

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.kill()
            process.wait()
        self.processes.clear()
        return False

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def run(self, *command, check=True):
        done = subprocess.run(command, env=self.env(), capture_output=True, text=True)
        if check and done.returncode != 0:
            raise AssertionError(f"{' '.join(command)} failed: {done.stderr.strip()}")
        return done.stdout

    def xdotool(self, *arguments):
        return self.run("xdotool", *arguments)

    def visible_windows(self, name):
        """Ids of the mapped windows titled exactly name."""
        found = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False)
        return [w for w in found.split() if self.window_name(w) == name]

    def window_name(self, window):
        return self.run("xdotool", "getwindowname", window, check=False).strip()

    def window_type(self, window):
        """The window's type, the first it lists: NORMAL, DIALOG..."""
        listed = self.run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", check=False)
        _, _, types = listed.partition("= _NET_WM_WINDOW_TYPE_")
        return types.split(",")[0].strip()

    def geometry(self, window):
        """The client area of window on the screen: (x, y, width, height)."""
        info = {}
        for line in self.run("xwininfo", "-id", window).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def wm_class(self, window):
        """The instance and class names of the window's WM_CLASS."""
        listed = self.run("xprop", "-id", window, "WM_CLASS")
        _, _, names = listed.partition("=")
        return [name.strip().strip('"') for name in names.split(",")]

    def icon_sizes(self, window):
        """The sizes of the pictures in the window's _NET_WM_ICON, smallest first: the property
        holds width, height and the pixels of each in turn."""
        listed = self.run("xprop", "-len", "100000000", "-id", window, "-f", "_NET_WM_ICON",
                          "32c", "_NET_WM_ICON", check=False)
        _, equals, values = listed.partition("=")
        numbers = [int(v) for v in values.split(",")] if equals else []
        sizes = []
        while len(numbers) >= 2:
            width, height = numbers[:2]
            sizes.append((width, height))
            numbers = numbers[2 + width * height:]
        return sorted(sizes)

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def press(self, window, control):
        """Clicks the middle of the diary's control, found where the layout puts it in window."""
        x, y, _, _ = self.geometry(window)
        left, top, width, height = (round(t / 15) for t in TWIPS[control])
        self.click(x + left + width // 2, y + top + height // 2)

    def type_in_box(self, window, text):
        """Types text at the end of the diary's box."""
        self.press(window, "Text1")
        self.xdotool("key", "ctrl+End")
        self.xdotool("type", "--delay", "15", text)

    def diary_window(self, limit=PATIENCE):
        """The diary's main window, once it is mapped."""
        return wait_for("the diary's window",
                        lambda: [w for w in self.visible_windows("Orvane")
                                 if self.window_type(w) == "NORMAL"], limit)[0]

    def screenshot(self, window, path):
        """The window with its frame, as an image file."""
        self.run("import", "-frame", "-window", window, path)


class Diary:
    """A copy of the built diary in its own folder, which is then its note folder."""

    def __init__(self, built, folder):
        self.folder = folder
        self.program = os.path.join(folder, "orvane")
        shutil.copy(built, self.program)
        os.chmod(folder, 0o755)
        os.chmod(self.program, 0o755)

    def notes(self):
        return notes_in(self.folder)


def notes_in(folder):
    """Every file of the folder but the program, with its bytes."""
    result = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name != "orvane" and os.path.isfile(path):
            with open(path, "rb") as f:
                result[name] = f.read()
    return result


def temporary_folder():
    return tempfile.TemporaryDirectory(prefix="orvane-e2e-")
