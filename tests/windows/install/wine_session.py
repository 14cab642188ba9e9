"""A private Wine prefix, and a private X display when a program must show,
for one test: everything lives in a scratch folder of the build, nothing
reaches the user's own Wine, home or display."""

import os
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time

# The Windows user's locale and display language, which Wine takes from the
# Unix locale, whatever the developer's.
LOCALES = {"ja": "ja_JP.UTF-8", "en": "en_US.UTF-8"}
TRACE_SWITCH = "porukamin.trace.debug=true"
TRACE_LINE = re.compile(r"^\d+\.\d{3} porukamin\.trace: (.*)$")
# Wine's trace of a PlaySound call (WINEDEBUG=+winmm).
PLAY_SOUND = re.compile(r"MULTIMEDIA_PlaySound pszSound='([0-9A-Fa-f]+)' hmod=\S+ "
                        r"fdwSound=([0-9A-Fa-f]+)")
SND_MEMORY = 0x4


class Failure(Exception):
    pass


def require(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(message, flush=True)


class WineSession:
    """A prefix of a user of language (LOCALES), whose game window is titled
    title."""

    def __init__(self, scratch, language="ja", title="ﾎﾟﾙｶﾐﾝ"):
        self.language, self.title = language, title
        self.scratch = os.path.abspath(scratch)
        self.prefix = os.path.join(self.scratch, "prefix")
        home = os.path.join(self.scratch, "home")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY") and not k.startswith("WINE")}
        # winemenubuilder would copy every Start-menu entry and icon into
        # the desktop's menus of the home folder: it stays off, and the home
        # is the scratch folder's all the same.
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                        HOME=home, XDG_DATA_HOME=os.path.join(home, "share"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"),
                        XDG_RUNTIME_DIR=os.path.join(self.scratch, "runtime"),
                        LC_ALL=LOCALES[language], LANG=LOCALES[language])
        self.env.pop("LANGUAGE", None)
        self.xvfb = None
        self.display = None

    # The prefix.
    def boot(self):
        shutil.rmtree(self.scratch, ignore_errors=True)
        os.makedirs(self.env["HOME"])
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        started = time.monotonic()
        self.run(["wineboot", "--init"], timeout=240)
        self.settle()
        log(f"prefix made in {time.monotonic() - started:.1f} s")

    def run(self, command, timeout=120, check=True):
        """Runs a command to its end. Its output goes to files, not pipes: a
        wineserver that a command starts outlives it and would hold a pipe."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            result = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err, timeout=timeout)
            out.seek(0)
            err.seek(0)
            result.stdout, result.stderr = out.read(), err.read()
        if check and result.returncode != 0:
            raise Failure(f"{command} ended with {result.returncode}:\n"
                          + result.stderr.decode("utf-8", "replace"))
        return result

    def wine(self, *args, timeout=120, check=True):
        return self.run(["wine", *args], timeout=timeout, check=check)

    def settle(self, timeout=120):
        """Waits until every program of the prefix has ended (an NSIS
        uninstaller goes on in a copy of itself after the one started)."""
        self.run(["wineserver", "-w"], timeout=timeout)

    def user_folder(self):
        users = os.path.join(self.prefix, "drive_c", "users")
        names = [n for n in os.listdir(users) if n != "Public"]
        require(len(names) == 1, f"expected one user in {users}, found {names}")
        return os.path.join(users, names[0])

    def windows_path(self, unix_path):
        """C:\\... for a path inside the prefix's drive C."""
        drive_c = os.path.join(self.prefix, "drive_c")
        relative = os.path.relpath(unix_path, drive_c)
        require(not relative.startswith(".."), f"{unix_path} is not on drive C")
        return "C:\\" + relative.replace("/", "\\")

    def files(self):
        """Every file and folder of drive C but Windows' own, relative to it."""
        drive_c = os.path.join(self.prefix, "drive_c")
        found = set()
        for folder, dirs, names in os.walk(drive_c):
            relative = os.path.relpath(folder, drive_c)
            if relative == ".":
                dirs.remove("windows")
            for name in dirs + names:
                found.add(os.path.normpath(os.path.join(relative, name)))
        return found

    def export(self, key):
        """A registry key as `reg export` writes it, as text."""
        target = os.path.join(self.scratch, "export.reg")
        self.wine("reg", "export", key, self.windows_path_any(target), "/y")
        with open(target, "rb") as exported:
            text = exported.read().decode("utf-16")
        os.remove(target)
        return text

    @staticmethod
    def windows_path_any(unix_path):
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    # The display.
    def start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                require(chunk, "Xvfb ended before it told its display")
                number += chunk
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display

    def close(self, keep):
        """Ends the prefix's programs and the display; the scratch folder (a
        prefix is about 700 MB) stays only when keep says so."""
        if os.path.isdir(self.prefix):
            self.run(["wineserver", "-k"], check=False, timeout=60)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=30)
            self.xvfb = None
        if not keep:
            shutil.rmtree(self.scratch, ignore_errors=True)


class Game:
    """porukamin.exe started under Wine with its trace on, read line by line."""

    def __init__(self, session, program, cwd):
        self.session = session
        self.lines = []
        self.queue = queue.Queue()
        env = dict(session.env)
        # Wine hands WINEQT_LOGGING_RULES to the program as QT_LOGGING_RULES.
        # Wine's own trace of winmm tells what each PlaySound got.
        env.update(WINEQT_LOGGING_RULES=TRACE_SWITCH, QT_LOGGING_RULES=TRACE_SWITCH,
                   WINEDEBUG="-all,+winmm")
        log(f"starting {program} (in {cwd})")
        self.process = subprocess.Popen(["wine", program], cwd=cwd, env=env,
                                        stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stderr:
            self.queue.put(raw.decode("utf-8", "replace").rstrip("\r\n"))
        self.queue.put(None)

    def wait_for(self, pattern, timeout=60):
        """The first trace line from now on that matches pattern."""
        wanted = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            try:
                line = self.queue.get(timeout=max(left, 0))
            except queue.Empty:
                line = None
            if line is None:
                seen = "\n".join(self.lines[-20:])
                raise Failure(f"no trace line like {pattern!r}; the last lines:\n{seen}")
            self.lines.append(line)
            match = TRACE_LINE.match(line)
            if match and wanted.search(match.group(1)):
                return match.group(1)

    def cues_played(self):
        """For each `cue` trace line so far, what the next PlaySound call was
        given: (cue line, whether it was a sound in memory)."""
        played, cue = [], None
        for line in self.lines:
            match = TRACE_LINE.match(line)
            if match and match.group(1).startswith("cue "):
                cue = match.group(1)
                continue
            call = PLAY_SOUND.search(line)
            if call and cue:
                pointer, flags = int(call.group(1), 16), int(call.group(2), 16)
                played.append((cue, pointer != 0 and bool(flags & SND_MEMORY)))
                cue = None
        return played

    def window(self):
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                self.session.title], env=self.session.env, capture_output=True,
                               text=True, timeout=60)
        require(found.returncode == 0 and found.stdout.split(), "the game window never showed")
        return found.stdout.split()[0]

    def start_series(self):
        """F2, as a player starts a series; again if the window missed it
        (a key during the play is dropped, so a second one changes nothing)."""
        window = self.window()
        for _ in range(3):
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.session.env,
                           timeout=30, check=True)
            subprocess.run(["xdotool", "key", "F2"], env=self.session.env, timeout=30,
                           check=True)
            try:
                return self.wait_for(r"^mnuSTART disabled$", timeout=10)
            except Failure:
                continue
        raise Failure("F2 did not start a series")

    def close(self):
        """Closes the window as the close box does; the status of the end."""
        self.session.wine("taskkill", "/im", "porukamin.exe", timeout=60)
        return self.process.wait(timeout=60)
