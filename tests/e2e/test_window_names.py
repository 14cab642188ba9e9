#!/usr/bin/env python3
"""The names the program gives its windows on X11, as a window manager or a
taskbar reads them, when it is started with no locale at all (an empty
environment but PATH and DISPLAY, as `env -i` leaves it) or with the C
locale asked for: the game window and its memorise box each carry the title
ﾎﾟﾙｶﾐﾝ in

- _NET_WM_NAME and _NET_WM_ICON_NAME (UTF-8), and
- the legacy WM_NAME and WM_ICON_NAME, in an encoding that holds the title
  (COMPOUND_TEXT or UTF8_STRING, not Latin-1 STRING), read back as the
  title by Xlib in a UTF-8 locale: not the title's UTF-8 bytes taken for
  Latin-1 characters."""

import re
import subprocess

from harness import arguments, log, require, run_test, wait_until
from linux_game import desktop

TITLE = "ﾎﾟﾙｶﾐﾝ"
ENVIRONMENTS = {
    "no locale": {},
    "the C locale": {"LC_ALL": "C"},
}
LEGACY_TYPES = ("COMPOUND_TEXT", "UTF8_STRING")


def reader_env(display):
    # xprop decodes the legacy properties through Xlib by its own locale.
    return {"PATH": "/usr/bin:/bin", "DISPLAY": display, "LANG": "C.UTF-8"}


def names(display, window):
    """{property: (type, text)} of the window's four names."""
    shown = subprocess.run(["xprop", "-id", window, "WM_NAME", "_NET_WM_NAME", "WM_ICON_NAME",
                            "_NET_WM_ICON_NAME"], env=reader_env(display), capture_output=True,
                           text=True).stdout
    found = {}
    for line in shown.splitlines():
        match = re.fullmatch(r"(\w+)\((\w+)\) = \"(.*)\"", line.strip())
        if match:
            found[match.group(1)] = (match.group(2), match.group(3))
    return found


def windows(display):
    """The program's windows, found by their class, whatever their names."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^porukamin$"],
                           env=reader_env(display), capture_output=True, text=True).stdout
    return found.split()


def wait_windows(display, count, what, timeout=30):
    def found():
        shown = windows(display)
        return shown if len(shown) >= count else None

    return wait_until(found, f"no {what} on the screen after {timeout} s", timeout, interval=0.1)


def check_names(display, window, what):
    found = names(display, window)
    log(f"{what}: {found}")
    for name in ("_NET_WM_NAME", "_NET_WM_ICON_NAME"):
        require(found.get(name) == ("UTF8_STRING", TITLE),
                f"{what}: {name} is {found.get(name)}, not {TITLE!r} in UTF-8")
    for name in ("WM_NAME", "WM_ICON_NAME"):
        require(name in found, f"{what}: no {name}")
        kind, text = found[name]
        require(kind in LEGACY_TYPES, f"{what}: {name} is of type {kind}, which cannot hold "
                f"{TITLE!r} (it reads {text!r})")
        require(text == TITLE, f"{what}: {name} reads {text!r}, not {TITLE!r}")


def play(args, environment, label):
    # Not Program: it would give the program a locale and Qt's settings.
    with desktop(args) as place:
        server = place.server
        env = {"PATH": "/usr/bin:/bin", "DISPLAY": server.display, **environment}
        process = subprocess.Popen([place.executable], env=env, cwd=place.started_here,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            window = wait_windows(server.display, 1, "game window")[0]
            check_names(server.display, window, f"{label}: the game window")
            # F2 starts a series; the memorise box follows the deal.
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "F2"],
                           env=reader_env(server.display), check=True, timeout=30)
            found = wait_windows(server.display, 2, "message box")
            box = next(w for w in found if w != window)
            check_names(server.display, box, f"{label}: the memorise box")
        finally:
            process.terminate()
            process.wait(10)


def body(args):
    for label, environment in ENVIRONMENTS.items():
        play(args, environment, label)


if __name__ == "__main__":
    run_test(body, arguments())
