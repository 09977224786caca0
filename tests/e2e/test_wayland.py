"""The built diary on a Wayland compositor: Weston on its headless backend, started and ended by
the test in a private runtime folder, and what the diary asks of it as the Wayland client log
(WAYLAND_DEBUG=client) shows: its window's title, app id and size, and that Weston shows it.

Usage: test_wayland.py PATH-TO-BUILT-ORVANE"""

import contextlib
import os
import re
import socket
import subprocess
import sys
import unittest

from xsession import APP_ID, CLIENT_SIZE, Diary, die_with_parent, temporary_folder, wait_for

BUILT = None
SOCKET = "orvane-test"

# One line of the log: "[time]  -> interface@id.message(arguments)" for a request the diary
# sends, the same without the arrow for an event it receives. libwayland 1.23 names objects
# interface#id where 1.21 wrote interface@id, and may put the event queue's name in braces
# after the time: "[time] {Default Queue}  -> interface#id.message(arguments)". The time is
# milliseconds since some start ("[3623540.123]", "[ 1234.567]") up to 1.24, the time of day
# from 1.26 on ("[13:16:34.841474]").
LINE = re.compile(r"^\[[ \d.:]+\]\s+(?:\{[^}]*\}\s+)?(-> )?(\w+[@#]\d+)\.(\w+)\((.*)\)$")
OBJECT = re.compile(r"\w+[@#]\d+")


class WindowLog:
    """What the log tells of the diary's window: the first surface given the xdg toplevel role,
    which is the only one shown at start."""

    def __init__(self, text):
        self.title = self.app_id = self.geometry = None
        self.buffer_scale = 1
        self.attached = []
        self.acknowledged = self.committed = self.entered = False
        surface = xdg_surface = toplevel = None
        buffers = {}
        for line in text.splitlines():
            found = LINE.match(line)
            if not found:
                continue
            sent, target, message, arguments = found.groups()
            values = arguments.split(", ")
            if sent and message == "get_xdg_surface" and surface is None:
                xdg_surface, surface = OBJECT.findall(arguments)
            elif sent and target == xdg_surface and message == "get_toplevel":
                toplevel = OBJECT.findall(arguments)[0]
            elif sent and target == toplevel and message in ("set_title", "set_app_id"):
                setattr(self, "title" if message == "set_title" else "app_id",
                        arguments.strip('"'))
            elif sent and target == xdg_surface and message == "set_window_geometry":
                self.geometry = tuple(int(v) for v in values[2:])
            elif sent and target == xdg_surface and message == "ack_configure":
                self.acknowledged = True
            elif sent and message == "create_buffer":
                buffers[OBJECT.findall(arguments)[0]] = (int(values[2]), int(values[3]))
            elif sent and target == surface and message == "set_buffer_scale":
                self.buffer_scale = int(values[0])
            elif sent and target == surface and message == "attach" and self.acknowledged:
                self.attached.append(buffers[OBJECT.findall(arguments)[0]])
            elif sent and target == surface and message == "commit" and self.attached:
                self.committed = True
            elif not sent and target == surface and message == "enter":
                self.entered = True

    def shown(self):
        """The window has its size, a picture of that size, and Weston has put it on its
        screen."""
        return self.committed and self.entered


def listening(path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(path)
        except OSError:
            return False
    return True


class DiaryOnWayland(unittest.TestCase):
    # name, Weston's scale, whether Qt draws the window's frame itself (as under GNOME and
    # Weston) or leaves it to the desktop (QT_WAYLAND_DISABLE_WINDOWDECORATION, as where the
    # compositor draws frames)
    CASES = [
        ("Qt's own frame", 1, True),
        ("frame left to the desktop", 1, False),
        ("frame left to the desktop, scale 2", 2, False),
    ]

    def run_diary(self, stack, scale, qt_frame):
        """Runs Weston and the diary, both stopped by stack, until the diary's window is shown;
        gives what the diary's log tells of it."""
        work = stack.enter_context(temporary_folder())
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        base = {k: v for k, v in os.environ.items()
                if not k.startswith(("QT_", "WAYLAND_")) and k != "DISPLAY"}
        base["XDG_RUNTIME_DIR"] = runtime

        weston_log = os.path.join(work, "weston.log")
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--use-pixman",
             "--no-config", "--idle-time=0", "--width=1024", "--height=768", f"--scale={scale}",
             f"--log={weston_log}"],
            env=base, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT,
            preexec_fn=die_with_parent)
        stack.callback(self.stop, weston)
        wait_for("Weston to listen", lambda: weston.poll() is not None
                 or listening(os.path.join(runtime, SOCKET)))
        if weston.poll() is not None:
            with open(weston_log, encoding="utf-8", errors="replace") as f:
                self.fail(f"Weston ended ({weston.returncode}):\n{f.read()}")

        folder = os.path.join(work, "diary")
        os.mkdir(folder)
        diary = Diary(BUILT, folder)
        env = dict(base, HOME=folder, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=SOCKET,
                   WAYLAND_DEBUG="client")
        if not qt_frame:
            env["QT_WAYLAND_DISABLE_WINDOWDECORATION"] = "1"
        log_path = os.path.join(work, "client.log")
        with open(log_path, "wb") as log_file:
            process = subprocess.Popen([diary.program], env=env, cwd="/", stdout=log_file,
                                       stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        stack.callback(self.stop, process)

        def read():
            with open(log_path, encoding="utf-8", errors="replace") as f:
                return f.read()

        try:
            wait_for("the diary's window on Weston",
                     lambda: process.poll() is not None or WindowLog(read()).shown())
        except AssertionError:
            self.fail("no window shown; the diary's log ends:\n" + read()[-3000:])
        self.assertIsNone(process.poll(), "the diary ended:\n" + read()[-3000:])
        return WindowLog(read())

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def test_every_log_format_is_read(self):
        # The same window as libwayland 1.21, 1.23 and 1.26 each log it.
        window = [
            " -> xdg_wm_base{0}3.get_xdg_surface(new id xdg_surface{0}15, wl_surface{0}13)",
            " -> xdg_surface{0}15.get_toplevel(new id xdg_toplevel{0}16)",
            ' -> xdg_toplevel{0}16.set_title("Orvane")',
            " -> xdg_surface{0}15.ack_configure(1)",
            " -> xdg_surface{0}15.set_window_geometry(0, 0, 373, 367)",
            " -> wl_shm_pool{0}17.create_buffer(new id wl_buffer{0}14, 0, 373, 367, 1536, 0)",
            " -> wl_surface{0}13.attach(wl_buffer{0}14, 0, 0)",
            " -> wl_surface{0}13.commit()",
            "wl_surface{0}13.enter(wl_output{0}10)",
        ]
        for version, time, queue, sign in [
                ("1.21", "[3623540.123]", "", "@"),
                ("1.23", "[ 1234.567]", "{Default Queue} ", "#"),
                ("1.26", "[13:16:34.841474]", "{Default Queue} ", "#")]:
            with self.subTest(version):
                log = WindowLog("\n".join(f"{time} {queue}{line.format(sign)}" for line in window))
                self.assertEqual(log.title, "Orvane")
                self.assertEqual(log.geometry, (373, 367))
                self.assertEqual(log.attached, [(373, 367)])
                self.assertTrue(log.shown())

    def test_window_is_titled_named_and_sized(self):
        for name, scale, qt_frame in self.CASES:
            with self.subTest(name), contextlib.ExitStack() as stack:
                window = self.run_diary(stack, scale, qt_frame)
                self.assertEqual(window.title, "Orvane")
                self.assertEqual(window.app_id, APP_ID)
                self.assertEqual(window.buffer_scale, scale)
                width, height = window.geometry
                if qt_frame:
                    # The frame is drawn around the controls, in the window's own picture.
                    self.assertGreater(width, CLIENT_SIZE[0])
                    self.assertGreater(height, CLIENT_SIZE[1])
                else:
                    self.assertEqual((width, height), CLIENT_SIZE)
                self.assertEqual(set(window.attached), {(width * scale, height * scale)})


if __name__ == "__main__":
    BUILT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
