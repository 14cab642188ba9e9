"""Wine for the Windows program's tests: one Wine prefix of the build's own,
made once and set up as a Japanese Windows would be for fonts, and a
session per test, a copy of that prefix with its own wineserver on the
test's own X server.

A copy each, not the prefix itself: one wineserver holds one desktop with
one foreground window, and it sends every key to the foreground window
whatever X server the key came from; two tests in one prefix would type
into each other's game. The copy links the prefix's large files (the
system's DLLs, which Wine only reads) and copies the rest, so it takes
milliseconds."""

import fcntl
import os
import shutil
import subprocess
import tempfile
import time

from harness import Failure

# The faces Wine's own menus, dialogs and message boxes ask for. Wine's
# fonts for them have no Japanese glyphs; a Japanese Windows has them.
DIALOG_FACES = ("MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "MS UI Gothic", "Segoe UI")
JAPANESE_FACE = "IPAPGothic"
FONT_REPLACEMENTS = r"HKCU\Software\Wine\Fonts\Replacements"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
USER_ENVIRONMENT = r"HKCU\Environment"
# The program's trace switch, as on Linux. Wine keeps every QT_ variable of
# the Unix environment from Windows programs; the user's environment in
# the registry reaches them.
TRACE_VARIABLE, TRACE_RULE = "QT_LOGGING_RULES", "porukamin.trace.debug=true"

# The Windows user's locale and display language, which Wine takes from the
# Unix locale: a Japanese Windows unless a test asks for another language.
LOCALES = {"ja": "ja_JP.UTF-8", "en": "en_US.UTF-8"}

_READY = ".porukamin-ready"
_LINK_FROM = 64 * 1024  # files at least this large are linked into a session, not copied


def wine_environment(prefix, display=None, language="ja"):
    """The environment of a Wine process in prefix: quiet, no Gecko or Mono
    installer, on display (or none), for a user of language (LOCALES)."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("WINE", "DISPLAY", "WAYLAND_"))}
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    # Wine reads file names in the locale's encoding: UTF-8, whatever the
    # machine's, so that a Japanese folder name is the same name on both sides.
    # The locale's language is the Windows user's, whatever the developer's.
    env.pop("LANGUAGE", None)
    env["LC_ALL"] = env["LANG"] = LOCALES[language]
    if display:
        env["DISPLAY"] = display
    return env


def _run(command, env, timeout=120, what=None):
    # Into a file, not a pipe: a wineserver that the command starts keeps
    # its output open long after the command ended.
    with tempfile.TemporaryFile() as errors:
        done = subprocess.run(command, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=errors, timeout=timeout)
        if done.returncode != 0:
            errors.seek(0)
            raise Failure(f"{what or ' '.join(command)} failed with {done.returncode}: "
                          f"{errors.read().decode('utf-8', 'replace').strip()[-400:]}")


def reg_add(env, key, name, value, kind="REG_SZ"):
    # A reg right after the session's server started has ended with status 1
    # and no word, once in a whole run: it is tried again before the session
    # counts as broken.
    for attempt in range(3):
        try:
            _run(["wine", "reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f"],
                 env, what=f"reg add {key}\\{name}")
            return
        except Failure:
            if attempt == 2:
                raise
            time.sleep(0.5)


def make_prefix(prefix):
    """Makes the shared prefix unless it is made already; safe when several
    tests start at once (the first makes it, the others wait for it)."""
    prefix = os.path.abspath(prefix)
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    with open(prefix + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(os.path.join(prefix, _READY)):
            return prefix
        shutil.rmtree(prefix, ignore_errors=True)
        env = wine_environment(prefix)
        started = time.monotonic()
        _run(["wineboot", "--init"], env, timeout=300, what="wineboot --init")
        for face in DIALOG_FACES:
            reg_add(env, FONT_REPLACEMENTS, face, JAPANESE_FACE)
        # The registry reaches its files when the server ends.
        _run(["wineserver", "--wait"], env, timeout=120, what="wineserver --wait")
        with open(os.path.join(prefix, _READY), "w") as ready:
            ready.write(f"made in {time.monotonic() - started:.1f} s\n")
    return prefix


def copy_prefix(prefix, destination):
    """A session's own prefix: directories and small files copied, large
    files linked, symbolic links (the drive letters) kept as they are."""
    for root, dirs, files in os.walk(prefix):
        relative = os.path.relpath(root, prefix)
        target_root = os.path.normpath(os.path.join(destination, relative))
        os.makedirs(target_root, exist_ok=True)
        for name in dirs + files:
            source = os.path.join(root, name)
            target = os.path.join(target_root, name)
            if os.path.islink(source):
                os.symlink(os.readlink(source), target)
            elif name in files:
                if name.endswith(".reg") or os.path.getsize(source) < _LINK_FROM:
                    shutil.copy2(source, target)
                else:
                    os.link(source, target)
        dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(root, d))]


class WineSession:
    """A private copy of the prefix with its own wineserver, on display.
    dpi sets the prefix's screen density (LogPixels) before anything runs;
    trace turns the program's trace on for every program of the session;
    language is the user's (LOCALES), Japanese unless asked.
    stop() ends every Windows process of the session and removes it."""

    def __init__(self, prefix, display, dpi=None, trace=True, language="ja"):
        make_prefix(prefix)
        sessions = os.path.join(os.path.dirname(os.path.abspath(prefix)), "sessions")
        os.makedirs(sessions, exist_ok=True)
        self.prefix = tempfile.mkdtemp(prefix="session-", dir=sessions)
        self.display = display
        copy_prefix(os.path.abspath(prefix), self.prefix)
        self.language = language
        self.env = wine_environment(self.prefix, display, language)
        # A server that stays until stop(), so that nothing of the session
        # starts twice between two programs.
        _run(["wineserver", "--persistent"], self.env, what="wineserver --persistent")
        if dpi is not None:
            reg_add(self.env, DESKTOP_KEY, "LogPixels", dpi, kind="REG_DWORD")
        if trace:
            reg_add(self.env, USER_ENVIRONMENT, TRACE_VARIABLE, TRACE_RULE)

    def windows_path(self, path):
        """The Windows name of a path on this machine (Z: is the root)."""
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def windows_processes(self):
        """Unix processes of this session that run a Windows program (its
        own services included)."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as environ:
                    if f"WINEPREFIX={self.prefix}".encode() not in environ.read().split(b"\0"):
                        continue
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    command = cmdline.read().replace(b"\0", b" ").decode("utf-8", "replace")
            except OSError:
                continue
            found.append((int(entry), command.strip()))
        return found

    def stop(self):
        for step in ("--kill", "--wait"):
            subprocess.run(["wineserver", step], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        shutil.rmtree(self.prefix, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
