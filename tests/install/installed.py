"""An installed copy of the game and the checks a player would make of it:
the tree a package or a staged install put down, and the program started
from that tree under its own X server, as the desktop starts it."""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

E2E = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e")
sys.path.insert(0, E2E)

from harness import (SKIPPED, Failure, arguments, log, require, run_test,  # noqa: E402
                     wait_until)
from linux_game import Desktop, launch, x_server  # noqa: E402
import catalogs  # noqa: E402
import play_model as model  # noqa: E402
from screen import title  # noqa: E402
from test_cue_files import CUE_NAMES, check_cue_opens, file_calls, wait_for_cue_opens  # noqa: E402

ICON_SIDES = (16, 22, 24, 32, 48, 64, 128, 256)
# The sizes drawn for themselves: the window must show these very pixels.
DRAWN_SIDES = (16, 22, 24)
ICON_WITHIN = 5.0  # seconds after the first frame; the icon comes ~150 ms after it
# A PATH without /usr/games or any prefix's bin/, as systemd's and root's
# are: a desktop that starts the entry may have no more.
MINIMAL_PATH = "/usr/bin:/bin"


def need(tool):
    """The path of tool; skips the test when it is not installed."""
    path = shutil.which(tool)
    if path is None:
        log(f"{tool} is not installed")
        raise SystemExit(SKIPPED)
    return path


def tree(root):
    """Every file and link under root, as paths relative to it (folders
    left out: a package owns those it shares with others too)."""
    found = set()
    for folder, dirs, files in os.walk(root):
        for name in files + [d for d in dirs if os.path.islink(os.path.join(folder, d))]:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def desktop_entry(path):
    """The keys of a desktop entry's main group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = value.strip()
    return keys


STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def unescape_string(value):
    """A desktop entry string's escapes (\\s, \\n, \\t, \\r, \\\\) undone."""
    text, at = [], 0
    while at < len(value):
        if value[at] == "\\" and value[at + 1:at + 2] in STRING_ESCAPES:
            text.append(STRING_ESCAPES[value[at + 1]])
            at += 2
        else:
            text.append(value[at])
            at += 1
    return "".join(text)


def split_quoted(text):
    """Arguments split at spaces outside double quotes; inside them a
    backslash keeps the next of " ` $ \\ as it is."""
    arguments, current, quoted, started, at = [], [], False, False, 0
    while at < len(text):
        char = text[at]
        if quoted and char == "\\" and text[at + 1:at + 2] and text[at + 1] in '"`$\\':
            current.append(text[at + 1])
            at += 1
        elif char == '"':
            quoted, started = not quoted, True
        elif char == " " and not quoted:
            if current or started:
                arguments.append("".join(current))
            current, started = [], False
        else:
            current.append(char)
        at += 1
    require(not quoted, f"an unclosed quote in {text}")
    if current or started:
        arguments.append("".join(current))
    return arguments


def exec_arguments(value):
    """The arguments of an Exec value, as a desktop reads them: the string
    escapes first, then the quoting, then %% as a plain %."""
    arguments = split_quoted(unescape_string(value))
    require(all("%" not in a.replace("%%", "") for a in arguments),
            f"field codes in Exec={value}: the game takes no files")
    return [a.replace("%%", "%") for a in arguments]


def entry_path(share):
    return os.path.join(share, "applications", app_id_of(share) + ".desktop")


def entry_command(share, root):
    """The program a desktop starts for the entry installed under share,
    when the installed tree root stands for /: the Exec line's command,
    looked up in MINIMAL_PATH when it is a bare name, as a desktop would.
    Returns the path of that command inside root."""
    value = desktop_entry(entry_path(share)).get("Exec", "")
    arguments = exec_arguments(value)
    require(len(arguments) == 1, f"Exec={value} is not one command without arguments")
    command = arguments[0]
    if "/" in command:
        require(os.path.isabs(command), f"Exec={value} names a relative path")
        candidates = [command]
    else:
        candidates = [os.path.join(folder, command) for folder in MINIMAL_PATH.split(":")]
    for candidate in candidates:
        inside = os.path.join(root, candidate.lstrip("/"))
        if os.path.isfile(inside) and os.access(inside, os.X_OK):
            return inside
    raise Failure(f"Exec={value} starts nothing with PATH={MINIMAL_PATH}: "
                  f"none of {candidates} is installed")


def check_desktop_entry(path, exec_command):
    """The entry passes desktop-file-validate with nothing to say, and its
    Exec starts exec_command alone."""
    validate = need("desktop-file-validate")
    done = subprocess.run([validate, path], capture_output=True, text=True)
    said = (done.stdout + done.stderr).strip()
    require(done.returncode == 0 and not said, f"desktop-file-validate {path}: {said}")
    value = desktop_entry(path).get("Exec", "")
    arguments = exec_arguments(value)
    require(arguments == [exec_command], f"Exec={value} reads as {arguments}, "
            f"expected [{exec_command!r}]")


def png_pixels(path):
    """(width, height, ARGB words) of a PNG, read through ImageMagick."""
    done = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "rgba:-"], capture_output=True)
    require(done.returncode == 0, f"cannot read {path}: {done.stderr.decode().strip()}")
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], capture_output=True,
                          text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = done.stdout
    require(len(raw) == width * height * 4, f"{path}: {len(raw)} bytes for {width}x{height}")
    words = [raw[i + 3] << 24 | raw[i] << 16 | raw[i + 1] << 8 | raw[i + 2]
             for i in range(0, len(raw), 4)]
    return width, height, words


def check_icon_theme(share):
    """The hicolor icons under share: the scalable one, and a PNG of the
    right size at every size; returns the PNG paths by side."""
    app_id = app_id_of(share)
    icons = os.path.join(share, "icons", "hicolor")
    require(os.path.isfile(os.path.join(icons, "scalable", "apps", app_id + ".svg")),
            "no scalable icon")
    pngs = {}
    for side in ICON_SIDES:
        path = os.path.join(icons, f"{side}x{side}", "apps", app_id + ".png")
        require(os.path.isfile(path), f"no {side} px icon at {path}")
        with open(path, "rb") as png:
            header = png.read(24)
        require(header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
        width, height = int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")
        require((width, height) == (side, side), f"{path} is {width}x{height}")
        pngs[side] = path
    return pngs


def app_id_of(share):
    entries = [n for n in os.listdir(os.path.join(share, "applications")) if n.endswith(".desktop")]
    require(len(entries) == 1, f"desktop entries installed: {entries}")
    return entries[0][:-len(".desktop")]


def window_property(display, window_id, name, format_=None):
    command = ["xprop", "-id", str(window_id), "-notype"]
    if format_:
        command += ["-f", name, format_, "=$0+\n"]
    done = subprocess.run([*command, name], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True)
    return done.stdout.strip()


def window_icons(display, window_id):
    """The images of _NET_WM_ICON by side, once the window has one."""
    text = []

    def icon():
        text[:] = [window_property(display, window_id, "_NET_WM_ICON", "32c")]
        match = re.match(r"_NET_WM_ICON\s*=\s*(.*)", text[0], re.S)
        return match if match and match.group(1).strip() else None

    match = wait_until(icon, lambda: f"the window has no _NET_WM_ICON: {text[0]!r}", ICON_WITHIN,
                       interval=0.1)
    words = [int(word) for word in match.group(1).replace("\n", "").split(",") if word.strip()]
    images, at = {}, 0
    while at + 2 <= len(words):
        width, height = words[at], words[at + 1]
        images[(width, height)] = words[at + 2:at + 2 + width * height]
        at += 2 + width * height
    return images


def play_installed(args, command, folder, share, path=None, name="program", search_path=None,
                   language="ja"):
    """Starts command (a path, or a name looked up in path) from a working
    folder of its own, with search_path as its whole PATH when given, in a
    session of the given language, and checks what the player sees: the
    window with its caption, class and icon, the cue files opened from
    folder and nowhere else, a play up to the memorise message (both in the
    language), and the close box ending the program with status 0. The
    program runs with a home folder of its own, which must stay empty: the
    game writes no files."""
    model.use_language(language)
    strace = need("strace")
    need("xprop")
    entry = desktop_entry(entry_path(share))
    pngs = check_icon_theme(share)
    folder = os.path.realpath(folder)
    with x_server(args.artefacts) as server, tempfile.TemporaryDirectory() as scratch:
        elsewhere = os.path.join(scratch, "started here")
        os.makedirs(elsewhere)
        # Decoys: a program that looked for its cues in its working folder
        # would open these.
        for cue in CUE_NAMES:
            shutil.copy2(os.path.join(folder, cue), os.path.join(elsewhere, cue))
        strace_log = os.path.join(args.artefacts, f"{name}.strace.txt")
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        environment = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                       "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                       "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                       "XDG_STATE_HOME": os.path.join(home, ".local", "state")}
        if path:
            environment["PATH"] = os.pathsep.join([path, os.environ.get("PATH", "")])
        if search_path:
            environment["PATH"] = search_path
        # The installed program itself, not a copy of its folder.
        place = Desktop(server, None, command, elsewhere)
        with launch(args, place, window_timeout=30, name=name, cwd=elsewhere,
                    wrapper=[strace, "-f", "-s", "4096", "-e", "trace=openat,open,chdir",
                             "-o", strace_log],
                    language=language, environment=environment, leak_check=False) as g:
            screen, window, program = g.screen, g.window, g.program
            caption = window_property(server.display, window.id, "_NET_WM_NAME")
            require(caption == f'_NET_WM_NAME = "{title()}"', f"the caption: {caption!r}")
            classes = window_property(server.display, window.id, "WM_CLASS")
            require(re.fullmatch(r'WM_CLASS = "[^"]*", "%s"' % re.escape(entry["StartupWMClass"]),
                                 classes),
                    f"{classes} does not match StartupWMClass={entry['StartupWMClass']}")
            check_window_icon(window_icons(server.display, window.id), pngs)

            player = g.player()
            start = player.start()
            program.wait_line("message " + model.MEMORISE_TEXT, start, timeout=20)
            screen.wait_message_box(window)
            wait_for_cue_opens(strace_log, elsewhere, folder, timeout=10)
            screen.screenshot(f"{name}-memorise")
            window.request_close()
            program.require_clean_exit(15, "on its close box")
        check_cue_opens(file_calls(strace_log, elsewhere), folder)
        written = sorted(os.path.relpath(os.path.join(f, n), home)
                         for f, dirs, files in os.walk(home) for n in dirs + files)
        require(not written, f"the game wrote into its home folder: {written}")


def check_catalogs(share):
    """Every language's compiled catalog where gettext looks for it under
    the prefix's share/ folder."""
    for language in catalogs.languages():
        mo = os.path.join(share, "locale", language, "LC_MESSAGES", "porukamin.mo")
        require(os.path.isfile(mo), f"no {language} catalog at {mo}")
        with open(mo, "rb") as compiled:
            magic = compiled.read(4)
        require(magic in (b"\xde\x12\x04\x95", b"\x95\x04\x12\xde"), f"{mo} is no .mo file")


def check_window_icon(images, pngs):
    sides = sorted(w for w, h in images if w == h)
    log(f"window icon sizes: {sides}")
    missing = [side for side in ICON_SIDES if (side, side) not in images]
    require(not missing, f"the window icon lacks the sizes {missing} (has {sides})")
    for side in DRAWN_SIDES:
        width, height, theme = png_pixels(pngs[side])
        shown = images[(side, side)]
        differ = sum(1 for a, b in zip(shown, theme) if a != b)
        require(differ == 0, f"the window's {side} px icon differs from the installed "
                f"{side} px drawing in {differ} of {side * side} pixels")


def check_relative_link(link, target):
    """link is a symbolic link, written relative, that leads to target."""
    require(os.path.islink(link), f"{link} is not a symbolic link")
    written = os.readlink(link)
    require(not os.path.isabs(written), f"{link} -> {written} is not relative")
    require(os.path.realpath(link) == os.path.realpath(target),
            f"{link} -> {written} leads to {os.path.realpath(link)}, not {target}")
    mode = os.stat(target).st_mode
    require(stat.S_ISREG(mode) and mode & stat.S_IXOTH, f"{target} is not an executable file")


__all__ = ["Failure", "SKIPPED", "MINIMAL_PATH", "arguments", "log", "require", "run_test", "need",
           "tree",
           "desktop_entry", "exec_arguments", "entry_path", "entry_command", "check_desktop_entry",
           "check_icon_theme", "play_installed", "check_relative_link"]
