"""Debian's headless Chromium, started by the test with a fresh profile and
driven through the DevTools protocol on a pipe (--remote-debugging-pipe):
no driver process, no port, and the page's console and network events
arrive as they happen."""

import ctypes
import fcntl
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from harness import Failure, wait_until

PR_SET_PDEATHSIG = 1


def chromium_path():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise Failure("no chromium on PATH (Debian: apt-get install chromium)")


class Browser:
    """One Chromium process with its own profile, and its DevTools pipe."""

    def __init__(self, artefacts, name="chromium", width=800, height=600, extra_flags=(),
                 muted=True, language="ja", profile=None):
        """profile: a folder of the caller's that holds the browser's profile
        (kept when it closes, for a later Browser); else a fresh one. language:
        the player's languages (navigator.languages), whatever the machine's."""
        self.artefacts = artefacts
        self.name = name
        self._own_profile = profile is None
        self._profile = profile or tempfile.mkdtemp(prefix="porukamin-chromium-")
        preferences_path = os.path.join(self._profile, "Default", "Preferences")
        if not os.path.exists(preferences_path):
            os.makedirs(os.path.dirname(preferences_path), exist_ok=True)
            with open(preferences_path, "w") as preferences:
                json.dump({"intl": {"accept_languages": language}}, preferences)
        flags = [f"--lang={language}", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--remote-debugging-pipe", f"--user-data-dir={self._profile}",
                 f"--window-size={width},{height}", *extra_flags]
        if muted:
            flags.append("--mute-audio")
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        # The browser reads commands from its fd 3 and writes answers to its fd 4.
        commands_read, self._commands = os.pipe()
        self._answers, answers_write = os.pipe()
        self._stderr = open(os.path.join(artefacts, f"{name}.stderr.txt"), "wb")
        self.process = subprocess.Popen(
            [chromium_path(), *flags, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self._stderr, stderr=self._stderr,
            close_fds=False, preexec_fn=lambda: _move_fds(commands_read, answers_write),
            start_new_session=True)
        os.close(commands_read)
        os.close(answers_write)
        self._next_id = 0
        self._replies = {}
        self._events = []  # (monotonic time, session, method, params)
        self._listeners = []
        self._changed = threading.Condition()
        self._write_lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.send("Browser.getVersion", timeout=30)

    # -- the pipe

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._answers, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                break
            pending += chunk
            *messages, pending = pending.split(b"\0")
            now = time.monotonic()
            for raw in messages:
                self._take(now, json.loads(raw))
        with self._changed:
            self._closed = True
            self._changed.notify_all()

    _closed = False

    def _take(self, now, message):
        with self._changed:
            if "id" in message:
                self._replies[message["id"]] = message
            else:
                event = (now, message.get("sessionId"), message["method"], message.get("params", {}))
                self._events.append(event)
                for listener in list(self._listeners):
                    listener(*event)
            self._changed.notify_all()

    def send(self, method, params=None, session=None, timeout=20):
        with self._changed:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        with self._write_lock:
            os.write(self._commands, json.dumps(message).encode() + b"\0")
        with self._changed:
            wait_until(lambda: ident in self._replies, lambda: f"{self.name}: {method} " + (
                "closed its pipe" if self._closed else f"gave no answer in {timeout} s"),
                timeout, changed=self._changed, hopeless=lambda: self._closed)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise Failure(f"{self.name}: {method} failed: {reply['error']}")
        return reply.get("result", {})

    def listen(self, listener):
        """Calls listener(time, session, method, params) for every later event,
        on the reader's thread, with the browser's lock held."""
        with self._changed:
            self._listeners.append(listener)

    def wait_for(self, predicate, what, timeout):
        """Waits until predicate() holds, rechecked whenever a message arrives."""
        wait_until(predicate, f"{self.name}: {what} did not happen in {timeout} s", timeout,
                   changed=self._changed, hopeless=lambda: self._closed)

    @property
    def lock(self):
        return self._changed

    @property
    def closed(self):
        return self._closed

    # -- tabs

    def new_tab(self):
        """A fresh tab on about:blank, attached; returns its target and session ids."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return target, session

    # -- the end

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close", timeout=5)
            except Failure:
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        os.close(self._commands)
        self._reader.join(5)
        os.close(self._answers)
        self._stderr.close()
        if self._own_profile:
            shutil.rmtree(self._profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _move_fds(commands_read, answers_write):
    """In the child: the pipe ends on the fds Chromium expects (every other fd
    of this process is close-on-exec), and the browser ends with the test
    should the test be killed (a CTest timeout)."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    high_read = fcntl.fcntl(commands_read, fcntl.F_DUPFD_CLOEXEC, 100)
    high_write = fcntl.fcntl(answers_write, fcntl.F_DUPFD_CLOEXEC, 100)
    os.dup2(high_read, 3)
    os.dup2(high_write, 4)
