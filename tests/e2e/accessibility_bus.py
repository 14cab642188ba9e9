"""A private D-Bus session with the AT-SPI accessibility bus on it, an event
listener of the tests' own on that bus, and Orca when it is installed: what
a Linux desktop with a screen reader gives a program."""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading

from harness import Failure, end_process, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's, with pyatspi
# An entry of Orca's debug log for a text it speaks, with the voice after it:
# on one line, or on several for a text of several lines (a message box's).
_SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{'", re.DOTALL)


def missing():
    """What this machine lacks for the accessibility bus, or None."""
    for path in (BUS_LAUNCHER, SYSTEM_PYTHON, shutil.which("dbus-daemon")):
        if not path or not os.path.exists(path):
            return path or "dbus-daemon"
    probe = subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True)
    return "python3-pyatspi" if probe.returncode else None


def _stop(process):
    """Ends a process this module started, with its session."""
    end_process(process, lambda p: os.killpg(p.pid, signal.SIGTERM))


class AccessibilityBus:
    def __init__(self, display, artefacts):
        self.artefacts = artefacts
        self._scratch = tempfile.TemporaryDirectory()
        runtime = os.path.join(self._scratch.name, "runtime")
        os.mkdir(runtime, 0o700)
        self._processes = []
        session = self._start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              {}, stdout=subprocess.PIPE)
        address = session.stdout.readline().decode().strip()
        if not address:
            raise Failure("the D-Bus session did not start")
        # What every client on it needs: the session, the display, a home of its own.
        self.env = {"DBUS_SESSION_BUS_ADDRESS": address, "XDG_RUNTIME_DIR": runtime,
                    "DISPLAY": display, "HOME": self._scratch.name, "NO_AT_BRIDGE": None}
        self._start([BUS_LAUNCHER, "--launch-immediately"], self.env)
        self.events = []
        self._changed = threading.Condition()
        self._listener = self._start([SYSTEM_PYTHON, os.path.join(HERE, "atspi_listener.py")],
                                     self.env, stdout=subprocess.PIPE)
        ready = self._listener.stdout.readline()
        if b"ready" not in ready:
            raise Failure(f"the AT-SPI listener did not start ({ready!r})")
        threading.Thread(target=self._read, daemon=True).start()
        self.orca_log = None

    def _start(self, command, env, stdout=subprocess.DEVNULL):
        full = {k: v for k, v in {**os.environ, **env}.items() if v is not None}
        process = subprocess.Popen(command, env=full, stdin=subprocess.DEVNULL, stdout=stdout,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        self._processes.append(process)
        return process

    def _read(self):
        for raw in iter(self._listener.stdout.readline, b""):
            event = json.loads(raw)
            with self._changed:
                self.events.append(event)
                self._changed.notify_all()

    def program_env(self):
        """What the program needs to talk to the bus: Qt's bridge switched on
        as a running screen reader would switch it on."""
        return {**self.env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    # -- Orca

    def start_orca(self, timeout=60):
        """Starts Orca with its debug log, which has every text it speaks,
        and waits until it listens on the bus; False when Orca is not
        installed."""
        if not shutil.which("orca"):
            return False
        self.orca_log = os.path.join(self.artefacts, "orca.debug.txt")
        self._orca = self._start(["orca", "--replace", f"--debug-file={self.orca_log}"], self.env)
        # Orca's own listeners (this module's listener takes no window events).
        wait_until(lambda: "window:activate" in self._registered().lower(),
                   "Orca did not start listening on the accessibility bus", timeout, 0.2,
                   hopeless=lambda: self._orca.poll() is not None)
        return True

    def _registered(self):
        """The events that screen readers listen for, as the registry lists them."""
        if not hasattr(self, "_a11y_address"):
            reply = self._call(["--session", "--dest", "org.a11y.Bus", "--object-path",
                                "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"])
            self._a11y_address = reply.split("'")[1]
        return self._call(["--address", self._a11y_address, "--dest", "org.a11y.atspi.Registry",
                           "--object-path", "/org/a11y/atspi/registry",
                           "--method", "org.a11y.atspi.Registry.GetRegisteredEvents"])

    def _call(self, arguments):
        env = {k: v for k, v in {**os.environ, **self.env}.items() if v is not None}
        done = subprocess.run(["gdbus", "call", *arguments], env=env, capture_output=True,
                              text=True, timeout=20)
        return done.stdout

    def stop_orca(self):
        """Ends Orca (which writes out its log as it goes) and returns every
        text it spoke, in order."""
        _stop(self._orca)
        with open(self.orca_log, encoding="utf-8", errors="replace") as log:
            return _SPOKEN.findall(log.read())

    # -- the end

    def stop(self):
        for process in reversed(self._processes):
            _stop(process)
        self._scratch.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
