#!/usr/bin/env python3
"""Start-up where the machine lacks something: with no display to reach,
the program says so in one line and exits with status 1 (no abort, no
advice to reinstall); with no Japanese font, it names the packages to
install in one line (once, after its first frame or at its close if
that comes sooner) and opens its window all the same; with the usual fonts
it says nothing at all."""

import os
import select
import subprocess
import time

from harness import arguments, log, require, run_test
from linux_game import desktop
from program import LEAK_SUPPRESSIONS
from screen import Screen

NO_DISPLAY = "porukamin: cannot open its window: no display could be reached"
NO_JAPANESE_FONT = ("porukamin: no Japanese font found, texts will show as empty boxes; "
                    "install fonts-ipafont-gothic or fonts-noto-cjk")

LATIN_ONLY_FONTS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""


def environment(scratch, **settings):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "WAYLAND_", "XDG_", "DISPLAY", "FONTCONFIG_"))}
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER="dummy",
               LSAN_OPTIONS=f"suppressions={LEAK_SUPPRESSIONS}:print_suppressions=0")
    env.update(settings)
    return env


def check_no_display(executable, scratch, display):
    settings = {"QT_QPA_PLATFORM": "xcb"}
    if display is not None:
        settings["DISPLAY"] = display
    done = subprocess.run([executable], env=environment(scratch, **settings), cwd=scratch,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
    what = f"DISPLAY {display!r}" if display is not None else "no DISPLAY"
    lines = done.stderr.splitlines()
    require(done.returncode == 1, f"with {what}: exit status {done.returncode}, expected 1; "
            f"stderr: {done.stderr!r}")
    require(lines == [NO_DISPLAY], f"with {what}: stderr {lines}, expected the one line")
    log(f"{what}: status 1, one line")


def read_line_within(stream, seconds):
    """The next line of stream, or None once seconds have passed."""
    ready, _, _ = select.select([stream], [], [], seconds)
    return stream.readline().rstrip("\n") if ready else None


def run_window(executable, scratch, server, args, wait_for=None, **settings):
    """Runs the program until its window is up (and, with wait_for, until it
    wrote that line to stderr), closes it; returns its stderr lines."""
    env = environment(scratch, DISPLAY=server.display, QT_QPA_PLATFORM="xcb", **settings)
    process = subprocess.Popen([executable], env=env, cwd=scratch, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    early = []
    try:
        screen = Screen(args.xprobe, server.display, args.artefacts)
        window = screen.main_window()
        deadline = time.monotonic() + 10
        while wait_for is not None and wait_for not in early:
            line = read_line_within(process.stderr, max(0.0, deadline - time.monotonic()))
            require(line is not None, f"no line {wait_for!r} while the window was open; "
                    f"stderr so far: {early}")
            early.append(line)
        window.request_close()
        _, stderr = process.communicate(timeout=10)
    finally:
        if process.poll() is None:
            process.kill()
            process.communicate()
    require(process.returncode == 0, f"the window closed with status {process.returncode}")
    return early + stderr.splitlines()


def body(args):
    with desktop(args) as place:
        executable, scratch, server = place.executable, place.started_here, place.server
        # No display named, and one where no X server listens.
        check_no_display(executable, scratch, None)
        check_no_display(executable, scratch, ":987")

        fonts = os.path.join(scratch, "latin-fonts.conf")
        with open(fonts, "w") as out:
            out.write(LATIN_ONLY_FONTS.format(cache=os.path.join(scratch, "font-cache")))
        # The check waits for the first frame: the line comes while the
        # window is open, and once only, also when the window is closed
        # before the check was due.
        for wait_for, when in ((NO_JAPANESE_FONT, "left open"), (None, "closed at once")):
            lines = run_window(executable, scratch, server, args, wait_for=wait_for,
                               FONTCONFIG_FILE=fonts)
            require(lines == [NO_JAPANESE_FONT],
                    f"with Latin fonts only, window {when}: stderr {lines}, expected the "
                    f"one line")
            log(f"Latin fonts only, window {when}: one line, the window opened")
        lines = run_window(executable, scratch, server, args)
        require(lines == [], f"with the usual fonts, stderr {lines}, expected nothing")
        log("usual fonts: nothing on stderr")


if __name__ == "__main__":
    run_test(body, arguments())
