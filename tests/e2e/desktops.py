"""Desktops the program meets besides a bare X server: real window managers
(openbox, and icewm with its taskbar) on the test's own Xvfb, and a native
Wayland compositor (Weston, shown as one window on that Xvfb). All are
Debian's packages, run with no configuration of their own."""

import os
import shutil
import subprocess
import tempfile
from harness import Failure, end_process, wait_until


def _await_start(process, ready, what, timeout, stop, interval=0.02):
    """Waits until ready() holds; stops and fails if process ends first or
    timeout passes."""
    try:
        wait_until(ready, f"{what} did not start", timeout, interval,
                   hopeless=lambda: process.poll() is not None)
    except Failure:
        stop()
        raise


class _Desktop:
    """What every desktop here has: its process, its log and a scratch
    folder, all gone once it stops."""

    def stop(self):
        end_process(self.process)
        self.log.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Openbox(_Desktop):
    """openbox managing the X server on display: frames, title bars, focus
    on click, transient dialogs centred over their parent."""

    def __init__(self, display, artefacts):
        env = dict(os.environ, DISPLAY=display)
        self.log = open(os.path.join(artefacts, "openbox.log"), "wb")
        # openbox runs its start-up command once it has finished starting:
        # from then on it frames every window that is mapped. Its
        # supporting-WM property on the root comes earlier, while it may still
        # miss a window mapped at that moment.
        self.scratch = tempfile.mkdtemp(prefix="openbox-")
        ready = os.path.join(self.scratch, "ready")
        self.process = subprocess.Popen(["openbox", "--sm-disable", "--startup", f"touch {ready}"],
                                        env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        _await_start(self.process, lambda: os.path.exists(ready), "openbox", 10, self.stop)


class Icewm(_Desktop):
    """icewm managing the X server on display, with its taskbar: frames,
    title bars, focus on click, a taskbar entry for every window it lists."""

    def __init__(self, display, artefacts):
        self.env = dict(os.environ, DISPLAY=display)
        self.scratch = tempfile.mkdtemp(prefix="icewm-")
        # An empty folder of its own: no preferences of the user's.
        self.env["ICEWM_PRIVCFG"] = self.scratch
        self.log = open(os.path.join(artefacts, "icewm.log"), "wb")
        self.process = subprocess.Popen(["icewm"], env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        # icewm lists the windows it manages on the root once it has taken
        # over those already there: from then on it manages every new one.
        def listing():
            return "window id" in subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"],
                                                 env=self.env, capture_output=True,
                                                 text=True).stdout

        _await_start(self.process, listing, "icewm", 10, self.stop, interval=0.05)


class Weston(_Desktop):
    """A Weston compositor shown as one window of the X server on display,
    started with Weston's further options (such as --use-pixman).
    environment() is what a client needs to reach it natively."""

    def __init__(self, display, artefacts, width=1280, height=992, options=()):
        self.scratch = self.runtime_dir = tempfile.mkdtemp(prefix="weston-")
        os.chmod(self.runtime_dir, 0o700)
        self.socket = "porukamin-test"
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=self.runtime_dir)
        self.log = open(os.path.join(artefacts, "weston.log"), "wb")
        self.process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", f"--socket={self.socket}",
             f"--width={width}", f"--height={height}", "--idle-time=0", *options],
            env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        # Weston opens its socket once its output is up, and starts its shell
        # client (the panel and the background) after that: ready once it
        # says so in its log.
        socket_path = os.path.join(self.runtime_dir, self.socket)
        log_path = os.path.join(artefacts, "weston.log")
        _await_start(self.process,
                     lambda: os.path.exists(socket_path) and self._shell_launched(log_path),
                     "weston", 30, self.stop, interval=0.05)

    @staticmethod
    def _shell_launched(log_path):
        with open(log_path, "rb") as log:
            return b"weston-desktop-shell'" in log.read()

    def environment(self):
        return {"XDG_RUNTIME_DIR": self.runtime_dir, "WAYLAND_DISPLAY": self.socket,
                "QT_QPA_PLATFORM": "wayland"}
