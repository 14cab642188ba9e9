"""The program under test, run from a copy of its folder, and its trace
log: one line on stderr for each call the game makes on its front end."""

import os
import re
import signal
import subprocess
import tempfile
import threading
import time
from dataclasses import dataclass

from harness import Failure, wait_until

# The player's language as a session names it for gettext. The program plays
# in Japanese unless a test asks otherwise, whatever the developer's own.
JAPANESE = {"LANG": "ja_JP.UTF-8", "LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None}
ENGLISH = {"LANG": "en_US.UTF-8", "LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None}
LANGUAGES = {"ja": JAPANESE, "en": ENGLISH}

LEAK_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "lsan.supp")

# What the screen reader was told: in the full trace only, so that the game's
# calls read as they always did.
ANNOUNCE = "announce "
_TRACE = re.compile(r"^\s*(?:(\d+\.\d+)\s+)?porukamin\.trace:\s?(.*)$")


@dataclass
class TraceLine:
    read_at: float  # time.monotonic() when the test read it
    program_at: float | None  # seconds since the program started, as it logged them
    text: str


class Program:
    """The program, started from a copy of its folder, with its trace log,
    in the session language named by language (a key of LANGUAGES)."""

    def __init__(self, executable, display, artefacts, name="program", cwd=None, scale=None,
                 wrapper=(), environment=None, leak_check=True, language="ja"):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_SESSION"))}
        env.update(LANGUAGES[language])
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy",
                   QT_LOGGING_RULES="porukamin.trace.debug=true",
                   QT_MESSAGE_PATTERN="%{time process} %{category}: %{message}")
        # Sanitized builds: leaks of system libraries are not the program's.
        env["LSAN_OPTIONS"] = ":".join(
            filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={LEAK_SUPPRESSIONS}"]))
        if not leak_check:
            env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        if scale is not None:
            env["QT_SCALE_FACTOR"] = str(scale)
        env.update(environment or {})
        env = {k: v for k, v in env.items() if v is not None}  # None: leave it unset
        self.scale = scale or 1
        self.artefacts = artefacts
        self.name = name
        self._lines = []  # the game's calls
        self._all = []  # with what the screen reader was told ("announce ...") among them
        self._raw = []
        self._changed = threading.Condition()
        self.started_at = time.monotonic()
        self.process = subprocess.Popen(
            [*wrapper, executable], cwd=cwd or tempfile.gettempdir(), env=env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            start_new_session=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    # -- the log

    def _read(self):
        for raw in iter(self.process.stderr.readline, b""):
            now = time.monotonic()
            text = raw.decode("utf-8", "replace").rstrip("\n")
            with self._changed:
                self._raw.append(text)
                self._take(now, text)
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def _take(self, now, text):
        line = _trace_line(now, text)
        if line:
            self._all.append(line)
            if not line.text.startswith(ANNOUNCE):
                self._lines.append(line)

    def lines(self):
        with self._changed:
            return [line.text for line in self._lines]

    def trace(self):
        with self._changed:
            return list(self._lines)

    def full_trace(self):
        """The trace with the announcements to the screen reader in it."""
        with self._changed:
            return list(self._all)

    def count(self):
        with self._changed:
            return len(self._lines)

    def wait_line(self, wanted, start=0, timeout=30.0):
        """Index of the first trace line from start on that matches wanted
        (an exact text, a compiled regex or a predicate)."""
        def failure():
            tail = "\n  ".join(line.text for line in self._lines[-12:])
            state = ("still running" if self.process.poll() is None
                     else f"exited with {self.process.returncode}")
            return f"{self.name}: no trace line {wanted!r} ({state}); last lines:\n  {tail}"

        return wait_line_in(self._lines, wanted, start, timeout, self._changed, failure,
                            hopeless=lambda: self.process.poll() is not None
                            and not self._reader.is_alive())

    # -- the process

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def require_clean_exit(self, timeout, when):
        """Waits for the program to end with status 0; otherwise fails with
        what it did and the last lines it wrote that are not trace lines
        (a sanitizer's report, a Qt warning)."""
        status = self.wait_exit(timeout)
        if status == 0:
            return
        state = f"still running after {timeout} s" if status is None else f"exit status {status}"
        if status is not None:
            self._reader.join(5)
        with self._changed:
            others = [text for text in self._raw if not _trace_line(0.0, text)][-20:]
        tail = "\n  ".join(others) or "(none)"
        raise Failure(f"{self.name} did not end cleanly {when}: {state}; "
                      f"its last lines besides the trace:\n  {tail}")

    def session_members(self):
        """Processes still in the program's session (itself and whatever it
        started), by pid."""
        members = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            # After the name: state ppid pgrp session ...
            if int(fields[3]) == self.process.pid and fields[0] != "Z":
                members.append(int(entry))
        return members

    def finish(self):
        """Ends whatever is left of the program and saves its stderr."""
        if self.running():
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.process.wait()
        self._reader.join(5)
        with open(os.path.join(self.artefacts, f"{self.name}.stderr.txt"), "w") as out:
            out.write("\n".join(self._raw) + "\n")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.finish()


def read_trace(path, announcements=False):
    """The trace lines of a saved log (a Program's stderr file, or any file of
    lines as the program writes them), with their read_at left at 0: the
    game's calls, and with announcements the screen reader's lines too."""
    with open(path, encoding="utf-8", errors="replace") as log:
        lines = [_trace_line(0.0, raw.rstrip("\r\n")) for raw in log]
    return [line for line in lines
            if line and (announcements or not line.text.startswith(ANNOUNCE))]


def _trace_line(now, text):
    match = _TRACE.match(text)
    if not match:
        return None
    stamp = float(match.group(1)) if match.group(1) else None
    return TraceLine(now, stamp, _plain(match.group(2)))


def _plain(text):
    # The log spells a message's CR LF out as the four characters \r\n.
    return text.replace("\\r\\n", "\n")


def wait_line_in(lines, wanted, start, timeout, changed, failure, hopeless=None):
    """Index of the first of lines (TraceLines, which grow under the
    condition changed) from start on whose text matches wanted; failure()
    makes the message when none comes."""
    matches = line_matcher(wanted)
    looked = [start]  # the lines before this one do not match

    def found():
        for index in range(looked[0], len(lines)):
            if matches(lines[index].text):
                return [index]
        looked[0] = max(looked[0], len(lines))
        return None

    return wait_until(found, failure, timeout, changed=changed, hopeless=hopeless)[0]


def line_matcher(wanted):
    """A test of a line of text: a callable as it is, a pattern searched
    for, or a string the line must equal."""
    if callable(wanted):
        return wanted
    if isinstance(wanted, re.Pattern):
        return lambda text: wanted.search(text) is not None
    return lambda text: text == wanted
