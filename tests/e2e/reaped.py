"""Runs a test program so that every process it starts, and every process those start, ends with
it, whatever happens: a normal end, an exception, SIGTERM, SIGINT or SIGHUP (a test timeout, a
Ctrl-C), or SIGKILL. Daemons that leave their parent (D-Bus activation, at-spi-bus-launcher's
bus and registry) are found because the program and a watcher above it are subreapers: an
orphan comes back to the nearest of them instead of to init."""

import atexit
import ctypes
import os
import signal
import subprocess
import sys
import time
import traceback

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
ENDING_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)
# Seconds that a program sent an ending signal has to end by itself.
ENDING_PATIENCE = 20


def prctl(option, value):
    if ctypes.CDLL(None, use_errno=True).prctl(option, value, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), f"prctl {option}")


def descendants(pid):
    """The living processes below pid, as /proc tells them."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                state, parent = f.read().rsplit(")", 1)[1].split()[:2]
        except OSError:
            continue
        if state != "Z":
            children.setdefault(int(parent), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def reap_zombies():
    """Collects the ends of this process's children, for those that nobody waits for."""
    while True:
        try:
            if os.waitpid(-1, os.WNOHANG)[0] == 0:
                return
        except ChildProcessError:
            return


def end_descendants():
    """Ends every process below this one: asked to first, killed after a few seconds."""
    for sig, patience in ((signal.SIGTERM, 3.0), (signal.SIGKILL, 3.0)):
        for pid in descendants(os.getpid()):
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + patience
        while time.monotonic() < deadline:
            reap_zombies()
            if not descendants(os.getpid()):
                return
            time.sleep(0.05)


def die_by(sig):
    """Ends this process by sig, as it would have without a handler."""
    if sig != signal.SIGKILL:
        signal.signal(sig, signal.SIG_DFL)
    os.kill(os.getpid(), sig)
    os._exit(128 + sig)


def private_session_bus():
    """A D-Bus session bus of this process's own, as DBUS_SESSION_BUS_ADDRESS: the services it
    starts are this process's descendants, and end with it."""
    read_end, write_end = os.pipe()
    subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                     pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                     preexec_fn=lambda: prctl(PR_SET_PDEATHSIG, signal.SIGTERM))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        address = pipe.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon gave no address")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address


def run(main, session_bus=False):
    """Runs main in a child process, on a session bus of its own when session_bus, and exits as
    it did, once every process either of them started has ended."""
    prctl(PR_SET_CHILD_SUBREAPER, 1)
    sys.stdout.flush()
    sys.stderr.flush()
    child = os.fork()
    if child == 0:
        run_child(main, session_bus)
    def kill_child(sig):
        try:
            os.kill(child, sig)
        except ProcessLookupError:
            pass

    def pass_on(sig, frame):
        kill_child(sig)
        # A program that does not end soon after, its exception caught where it should not be,
        # is killed.
        signal.alarm(ENDING_PATIENCE)

    # The watcher: passes an ending signal on, and when the program ends, killed or not, ends
    # what it left.
    signal.signal(signal.SIGALRM, lambda sig, frame: kill_child(signal.SIGKILL))
    for sig in ENDING_SIGNALS:
        signal.signal(sig, pass_on)
    while True:
        pid, status = os.waitpid(-1, 0)
        if pid == child:
            break
    end_descendants()
    if os.WIFSIGNALED(status):
        die_by(os.WTERMSIG(status))
    sys.exit(os.waitstatus_to_exitcode(status))


class Ended(KeyboardInterrupt):
    """An ending signal, raised in the program so that its with blocks and finally clauses run:
    unittest lets a KeyboardInterrupt through instead of going on with the next test."""


def run_child(main, session_bus):
    # The program ends its own processes, and ends too if the watcher is killed outright.
    prctl(PR_SET_CHILD_SUBREAPER, 1)
    prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    ending = []

    # A signal sent to the whole group comes again from the watcher: raised once.
    def end(sig, frame):
        end_descendants()
        if not ending:
            ending.append(sig)
            raise Ended()

    # Registered first, so run last: temporary folders are removed at exit before the program
    # ends by the signal it was sent.
    atexit.register(lambda: ending and die_by(ending[0]))
    for sig in ENDING_SIGNALS:
        signal.signal(sig, end)
    code = 1
    try:
        if session_bus:
            private_session_bus()
        main()
        code = 0
    except SystemExit as exit:
        code = exit.code if isinstance(exit.code, int) else 1
    except Ended:
        pass
    except BaseException:
        traceback.print_exc()
    finally:
        end_descendants()
    sys.exit(code)
