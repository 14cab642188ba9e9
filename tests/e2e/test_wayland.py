#!/usr/bin/env python3
"""The program as a native Wayland client of Weston, where Qt draws the
title bar itself: with its maximise button, Weston's maximise shortcut and
its full-screen shortcut, the window keeps its fixed size and the program
keeps running; then a whole play, answered by keys and clicks, ends with a
click on the title bar's close button during the next play.

Weston shows its desktop as one window of the test's Xvfb, so the game is
found on the screen by its green table and driven by xdotool through it."""

import os
import subprocess
import tempfile
import time

from desktops import Weston
from harness import Failure, XServer, arguments, copy_program, log, require, run_test
from program import MEMORISE_TEXT, PLAY_OVER_TEXT, Program, TableTracker
from screen import (CLIENT_HEIGHT, CLIENT_WIDTH, PLACE_HEIGHT, PLACE_WIDTH, TABLE_GREEN,
                    TABLE_LEFTS, TABLE_TOP, Picture)

WESTON_HEIGHT = 992  # Weston's window on the 1280 x 1024 screen; below it the pointer is outside

# Qt's own title bar on Wayland, relative to the table's top left corner at
# scale 1: a 30 px bar and the 18 px menu bar above the table, the buttons
# at its right end.
MAXIMISE_BUTTON = (CLIENT_WIDTH - 37, -33)
CLOSE_BUTTON = (CLIENT_WIDTH - 14, -33)
START_COMMAND = (25, -9)


class WestonScreen:
    """The screen of the test's Xvfb with Weston on it."""

    def __init__(self, screen_env, xprobe, artefacts):
        self.env = screen_env
        self.xprobe = xprobe
        self.artefacts = artefacts
        self.shots = 0

    def run(self, *command):
        return subprocess.run(list(map(str, command)), env=self.env, capture_output=True)

    def grab(self):
        path = os.path.join(self.artefacts, f".root-{os.getpid()}.ppm")
        done = self.run(self.xprobe, "shot", "root", path)
        require(done.returncode == 0, f"xprobe shot root: {done.stderr.decode().strip()}")
        picture = Picture(path)
        os.unlink(path)
        return picture

    def screenshot(self, label):
        self.shots += 1
        self.run("import", "-window", "root",
                 os.path.join(self.artefacts, f"{self.shots:02d}-{label}.png"))

    def table(self, picture=None):
        """The game's green table as (left, top, width, height), or None."""
        picture = picture or self.grab()
        green = bytes(TABLE_GREEN)
        rows = []
        for y in range(0, picture.height, 2):
            row = picture.data[y * picture.width * 3:(y + 1) * picture.width * 3]
            first = _aligned_find(row, green, 0)
            if first >= 0:
                last = _aligned_rfind(row, green)
                rows.append((y, first // 3, last // 3))
        # Only wide green rows are the table's edges; card places leave gaps in
        # between but never shorten the rows at the table's top and bottom.
        wide = [r for r in rows if r[2] - r[1] + 1 >= CLIENT_WIDTH - 2]
        if not wide:
            return None
        left = min(r[1] for r in wide)
        right = max(r[2] for r in wide)
        top, bottom = wide[0][0], wide[-1][0]
        top = self._edge(picture, left, top, -1)
        bottom = self._edge(picture, left, bottom, 1)
        return left, top, right - left + 1, bottom - top + 1

    @staticmethod
    def _edge(picture, x, y, step):
        while 0 <= y + step < picture.height and picture.at(x + 4, y + step) == TABLE_GREEN:
            y += step
        return y

    def wait_table(self, what, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.table()
            if found:
                return found
            time.sleep(0.1)
        raise Failure(f"no game table on the screen {what}")

    def enter(self):
        """Weston's X11 window follows the pointer only once it has entered."""
        self.run("xdotool", "mousemove", 640, WESTON_HEIGHT + 16)
        time.sleep(0.2)

    def click(self, x, y):
        self.run("xdotool", "mousemove", x, y)
        time.sleep(0.15)
        self.run("xdotool", "click", 1)

    def hover(self, x, y):
        self.run("xdotool", "mousemove", x, y)
        time.sleep(0.3)
        self.run("xdotool", "mousemove", x + 40, y)

    def keys(self, *keys):
        self.run("xdotool", "key", "--delay", 30, *keys)


def _aligned_find(data, needle, start):
    index = data.find(needle, start)
    while index >= 0 and index % 3:
        index = data.find(needle, index + 1)
    return index


def _aligned_rfind(data, needle):
    index = data.rfind(needle)
    while index >= 0 and index % 3:
        index = data.rfind(needle, 0, index + 2)
    return index


def check_fixed_size(weston, program, what, table):
    """After a size-changing request: the program runs and the table is back
    at its size, with nothing but the game's window changed. The pointer
    over the menu bar first makes the window repaint, the moment when a
    maximised window of the wrong size is refused by the compositor."""
    weston.hover(*at(table, START_COMMAND))
    deadline = time.monotonic() + 10
    found = None
    while time.monotonic() < deadline:
        time.sleep(0.3)
        require(program.running(), f"the program ended after {what} "
                f"(status {program.process.returncode})")
        found = weston.table()
        if found and found[2:] == (CLIENT_WIDTH, CLIENT_HEIGHT):
            break
    weston.screenshot(what.replace(" ", "-"))
    require(found is not None, f"after {what} the table is not on the screen")
    require(found[2:] == (CLIENT_WIDTH, CLIENT_HEIGHT),
            f"after {what} the table is {found[2]} x {found[3]}, "
            f"not {CLIENT_WIDTH} x {CLIENT_HEIGHT}")
    picture = weston.grab()
    # Full screen would cover Weston's panel at the top of its desktop.
    require(picture.at(2, 2) != (0, 0, 0) or picture.at(640, 10) != (0, 0, 0),
            f"after {what} the desktop's panel is hidden")
    log(f"{what}: the table stays {found[2]} x {found[3]} at ({found[0]}, {found[1]})")
    return found


def at(table, offset):
    return table[0] + offset[0], table[1] + offset[1]


def answer(weston, program, text, after):
    index = program.wait_line("message " + text, after, timeout=30)
    time.sleep(0.3)  # the box maps and takes the keyboard
    weston.keys("Return")
    return index


def play_once(weston, program, table):
    mark = program.count()
    weston.click(*at(table, START_COMMAND))
    start = program.wait_line("mnuSTART disabled", mark, timeout=10)
    shown = program.wait_line("message " + MEMORISE_TEXT, start, timeout=30)
    # With a message box open, too: the box stays, and answers its key once
    # the window switcher has given it the keyboard back.
    time.sleep(0.3)
    weston.screenshot("memorise-message")
    weston.click(*at(table, MAXIMISE_BUTTON))
    time.sleep(0.5)
    table = check_fixed_size(weston, program, "maximise with a box open", table)
    weston.keys("super+Tab")
    # The box's own title bar offers maximising too; Weston's shortcut asks
    # the same of the box, which has the keyboard now. Its next frame (a key
    # moves its focus ring) is the one a compositor would refuse.
    time.sleep(0.3)
    weston.keys("super+shift+m")
    time.sleep(0.5)
    weston.keys("Tab", "shift+Tab")
    time.sleep(0.5)
    require(program.running(), "the program ended after the box was maximised "
            f"(status {program.process.returncode})")
    weston.screenshot("box-maximise-request")
    weston.keys("super+Tab")
    answer(weston, program, MEMORISE_TEXT, start)
    weston.screenshot("memorise-answered")
    prompt = program.wait_line("prompt shown", shown, timeout=60)
    tracker = TableTracker()
    for text in program.lines()[start:prompt + 1]:
        tracker.feed(text)
    place = tracker.target_position()
    table = weston.wait_table("at the prompt")
    weston.click(*at(table, (TABLE_LEFTS[place - 1] + PLACE_WIDTH // 2,
                             TABLE_TOP + PLACE_HEIGHT // 2)))
    found = answer(weston, program, "スゴイ！一発・発見！", prompt)
    over = answer(weston, program, PLAY_OVER_TEXT, found)
    # The series goes on with its next play.
    program.wait_line("mnuSTART disabled", over, timeout=10)
    weston.screenshot("next-play")


def body(args):
    with XServer() as server, tempfile.TemporaryDirectory() as scratch:
        executable = copy_program(args.bin, os.path.join(scratch, "game"))
        weston_env = dict(os.environ, DISPLAY=server.display)
        weston = WestonScreen(weston_env, args.xprobe, args.artefacts)
        with Weston(server.display, args.artefacts) as compositor, \
                Program(executable, server.display, args.artefacts,
                        environment=compositor.environment(),
                        # Qt's Wayland plugin leaves objects of libwayland-client
                        # and of itself (unloaded by then) behind at exit.
                        leak_check=False) as program:
            table = weston.wait_table("after the start")
            program.wait_line("prompt hidden", timeout=15)  # the last step of the load
            time.sleep(0.5)
            weston.screenshot("started")
            weston.enter()

            weston.click(*at(table, MAXIMISE_BUTTON))
            time.sleep(0.5)
            table = check_fixed_size(weston, program, "the title bar's maximise button", table)

            for what, keys in [("the maximise shortcut", "super+shift+m"),
                               ("the full-screen shortcut", "super+shift+f")]:
                weston.click(*at(table, (CLIENT_WIDTH // 2, -33)))  # activate by its title
                time.sleep(0.3)
                weston.keys(keys)
                time.sleep(0.5)
                table = check_fixed_size(weston, program, what, table)

            play_once(weston, program, table)
            table = weston.wait_table("after the play")
            weston.click(*at(table, CLOSE_BUTTON))
            program.require_clean_exit(10, "on its close button")


if __name__ == "__main__":
    run_test(body, arguments())
