"""at-spi2's accessibility bus on the private D-Bus session a test runs in, switched on the way a
screen reader switches it on."""

import os
import subprocess

from xsession import die_with_parent, wait_for

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class AccessibilityBus:
    """at-spi2's accessibility bus on the session bus, told that a screen reader runs."""

    def __init__(self, runtime):
        self.runtime = runtime
        self.launcher = None

    def __enter__(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise RuntimeError("no private session bus: run through reaped.run(session_bus=True)")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("DISPLAY", None)
        self.launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         preexec_fn=die_with_parent)
        session = Gio.bus_get_sync(Gio.BusType.SESSION)

        def bus_is_up():
            reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "NameHasOwner",
                                      GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                      Gio.DBusCallFlags.NONE, -1, None)
            return reply.unpack()[0]

        wait_for("the accessibility bus", bus_is_up)
        # What Orca sets when it starts; Qt reads it to switch its bridge on. at-spi2-core 2.62
        # has no ScreenReaderEnabled any more: IsEnabled alone switches Qt on there.
        known = session.call_sync("org.a11y.Bus", "/org/a11y/bus",
                                  "org.freedesktop.DBus.Properties", "GetAll",
                                  GLib.Variant("(s)", ("org.a11y.Status",)), None,
                                  Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        for status in [s for s in ("IsEnabled", "ScreenReaderEnabled") if s in known]:
            session.call_sync("org.a11y.Bus", "/org/a11y/bus",
                              "org.freedesktop.DBus.Properties", "Set",
                              GLib.Variant("(ssv)", ("org.a11y.Status", status,
                                                     GLib.Variant("b", True))),
                              None, Gio.DBusCallFlags.NONE, -1, None)
        return self

    def __exit__(self, *exc):
        # Terminated, the launcher takes its bus down with it.
        self.launcher.terminate()
        self.launcher.wait()
        return False
