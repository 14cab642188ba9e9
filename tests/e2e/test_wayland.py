#!/usr/bin/env python3
"""The program as a native Wayland client of Weston, where Qt draws the
title bar itself: with its maximise button, Weston's maximise shortcut and
its full-screen shortcut, the window keeps its size and its place and the
program keeps running. Then a play: its messages are drawn inside the
window below the cards, stay in sight when the window is maximised, and
keep the keyboard; a miss answered by Return is followed at once by the
right digit, which counts. A click on the title bar's close button during
the next play ends the program.

Weston shows its desktop as one window of the test's Xvfb, so the game is
found on the screen by its green table and driven by xdotool through it.
The test waits on what the program says in its trace (a message shown, a
box shown or closed, a window state turned back) and on what the screen
shows, never on a fixed time."""

import os
import subprocess

from desktops import Weston
from harness import arguments, log, require, run_test, wait_until
from linux_game import desktop, launch
from play_model import LATER_FIND, MEMORISE_TEXT, MISS, PLAY_OVER_TEXT, target_place
from screen import CLIENT_HEIGHT, CLIENT_WIDTH, PLACE_HEIGHT, PLACE_WIDTH, PROMPT_RECT, \
    TABLE_GREEN, TABLE_TOP, TARGET_CORNER, Picture

WESTON_HEIGHT = 992  # Weston's window on the 1280 x 1024 screen; below it the pointer is outside

# Qt's own title bar on Wayland, relative to the table's top left corner at
# scale 1: a 30 px bar and the 18 px menu bar above the table, the buttons
# at its right end.
MAXIMISE_BUTTON = (CLIENT_WIDTH - 37, -33)
CLOSE_BUTTON = (CLIENT_WIDTH - 14, -33)
START_COMMAND = (25, -9)
# The title strip of a message drawn in the window: the palette's highlight.
MESSAGE_TITLE = (48, 140, 198)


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

    def wait_table(self, what, where=None, timeout=30.0):
        """The table once it is on the screen at its size (and at where, a
        (left, top), when given)."""
        found = [None]

        def there():
            found[0] = self.table()
            table = found[0]
            return table if table and table[2:] == (CLIENT_WIDTH, CLIENT_HEIGHT) and \
                (where is None or table[:2] == where) else None

        return wait_until(there, lambda: f"{what}: the table is {found[0]}, not {CLIENT_WIDTH} x "
                          f"{CLIENT_HEIGHT}" + (f" at {where}" if where else ""),
                          timeout, interval=0.1)

    def enter(self):
        """Weston's X11 window follows the pointer only once it has entered."""
        self.run("xdotool", "mousemove", "--sync", 640, WESTON_HEIGHT + 16)

    # Weston takes the X server's events in their order: a motion reaches it
    # before the click or the next motion that follows it.
    def click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", x, y, "click", 1)

    def hover(self, x, y):
        self.run("xdotool", "mousemove", "--sync", x, y, "mousemove", "--sync", x + 40, y)

    def region(self, colour, picture=None):
        """The smallest rectangle (left, top, right, bottom) around every
        pixel of colour on the screen, or None."""
        picture = picture or self.grab()
        wanted = bytes(colour)
        top = bottom = left = right = None
        for y in range(picture.height):
            row = picture.data[y * picture.width * 3:(y + 1) * picture.width * 3]
            first = _aligned_find(row, wanted, 0)
            if first < 0:
                continue
            last = _aligned_rfind(row, wanted)
            top = y if top is None else top
            bottom = y
            left = first // 3 if left is None else min(left, first // 3)
            right = last // 3 if right is None else max(right, last // 3)
        return None if top is None else (left, top, right, bottom)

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


def check_kept(weston, program, what, table, mark):
    """After a size-changing request: once the program has turned the state
    back, the table is where it was and at its size, the program running and
    the desktop's panel in sight. The pointer over the menu bar first makes
    the window repaint, the moment when a maximised window of the wrong size
    is refused by the compositor."""
    program.wait_line("window state turned back", mark)
    weston.hover(*at(table, START_COMMAND))
    found = weston.wait_table(f"after {what}", where=table[:2])
    require(program.running(), f"the program ended after {what} "
            f"(status {program.process.returncode})")
    weston.screenshot(what.replace(" ", "-"))
    picture = weston.grab()
    # Full screen would cover Weston's panel at the top of its desktop.
    require(picture.at(2, 2) != (0, 0, 0) or picture.at(640, 10) != (0, 0, 0),
            f"after {what} the desktop's panel is hidden")
    log(f"{what}: the table stays {found[2]} x {found[3]} at ({found[0]}, {found[1]})")
    return found


def at(table, offset):
    return table[0] + offset[0], table[1] + offset[1]


def message_panel(picture, title):
    """The whole message panel (left, top, right, bottom, its frame line
    included) around its title strip: the strip lies inside the line and a
    margin of one pixel each, and below the strip the panel's ground runs
    down to the line."""
    left, top, right, bottom = title
    x, y = left + 2, bottom + 1
    ground = picture.at(x, y)
    while y + 1 < picture.height and picture.at(x, y + 1) == ground:
        y += 1
    return left - 2, top - 2, right + 2, y + 1


def meet(a, b):
    """Whether two rectangles (left, top, right, bottom, inclusive) share a pixel."""
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def check_message_in_window(weston, table, what):
    """The message is drawn inside the window, below the card row, and
    covers neither the target place (its frame included) nor the prompt's
    place."""
    picture = weston.grab()
    found = weston.region(MESSAGE_TITLE, picture)
    require(found is not None, f"{what}: no message on the screen")
    panel = message_panel(picture, found)
    left, top, right, bottom = panel
    card_row_bottom = table[1] + TABLE_TOP + PLACE_HEIGHT
    require(table[0] <= left and right < table[0] + table[2] and bottom < table[1] + table[3],
            f"{what}: the message {panel} is not inside the table {table}")
    require(top >= card_row_bottom,
            f"{what}: the message {panel} covers the cards (their row ends at "
            f"{card_row_bottom})")
    for name, (x, y, width, height) in [("target place", (*TARGET_CORNER, PLACE_WIDTH,
                                                          PLACE_HEIGHT)),
                                        ("prompt's place", PROMPT_RECT)]:
        part = (table[0] + x, table[1] + y, table[0] + x + width - 1, table[1] + y + height - 1)
        require(not meet(panel, part), f"{what}: the message {panel} covers the {name} {part}")
    log(f"{what}: the message at {panel}, clear of the cards, the target and the prompt")


def answer(weston, program, text, after):
    """Waits for the message and its box, answers it with Return; the index of
    the line that tells it closed."""
    index = program.wait_line("message " + text, after, timeout=60)
    shown = program.wait_line("box shown", index)
    weston.keys("Return")
    return program.wait_line("box closed", shown)


def play_once(weston, program, table):
    mark = program.count()
    weston.click(*at(table, START_COMMAND))
    start = program.wait_line("mnuSTART disabled", mark, timeout=10)
    shown = program.wait_line("message " + MEMORISE_TEXT, start, timeout=30)
    program.wait_line("box shown", shown)
    # The screen at once: the message is there when the program says so.
    check_message_in_window(weston, table, "the memorise message")
    weston.screenshot("memorise-message")
    # A maximise with the message open: the window stays, the message in it.
    mark = program.count()
    weston.click(*at(table, MAXIMISE_BUTTON))
    table = check_kept(weston, program, "maximise with a message open", table, mark)
    check_message_in_window(weston, table, "after the maximise")
    closed = answer(weston, program, MEMORISE_TEXT, start)
    weston.screenshot("memorise-answered")
    prompt = program.wait_line("prompt shown", closed, timeout=60)
    place = target_place(program.lines()[start:prompt + 1])
    wrong = 1 if place != 1 else 2
    # A miss, answered by Return, and the right digit at once after it.
    weston.keys(str(wrong))
    missed = program.wait_line("message " + MISS, prompt)
    program.wait_line("box shown", missed)
    check_message_in_window(weston, table, "the miss message")
    weston.screenshot("miss-message")
    weston.keys("Return", str(place))
    found = program.wait_line(lambda text: text.startswith("message ") and text != "message "
                              + MISS or text == "prompt hidden", missed, timeout=30)
    require(program.lines()[found] == "message " + LATER_FIND,
            f"the digit {place} after the miss was not taken: the trace goes on with "
            f"{program.lines()[missed:found + 1]}")
    found = answer(weston, program, LATER_FIND, missed)
    over = answer(weston, program, PLAY_OVER_TEXT, found)
    # The series goes on with its next play.
    program.wait_line("mnuSTART disabled", over, timeout=10)
    weston.screenshot("next-play")


def body(args):
    with desktop(args) as place:
        weston_env = dict(os.environ, DISPLAY=place.display)
        weston = WestonScreen(weston_env, args.xprobe, args.artefacts)
        with Weston(place.display, args.artefacts) as compositor, \
                launch(args, place, window=False, environment=compositor.environment(),
                       # Qt's Wayland plugin leaves objects of libwayland-client
                       # and of itself (unloaded by then) behind at exit.
                       leak_check=False) as g:
            program = g.program
            program.wait_line("prompt hidden", timeout=15)  # the last step of the load
            table = weston.wait_table("after the start")
            weston.screenshot("started")
            weston.enter()

            mark = program.count()
            weston.click(*at(table, MAXIMISE_BUTTON))
            table = check_kept(weston, program, "the title bar's maximise button", table, mark)

            for what, keys in [("the maximise shortcut", "super+shift+m"),
                               ("the full-screen shortcut", "super+shift+f")]:
                mark = program.count()
                weston.click(*at(table, (CLIENT_WIDTH // 2, -33)))  # activate by its title
                weston.keys(keys)
                table = check_kept(weston, program, what, table, mark)

            play_once(weston, program, table)
            table = weston.wait_table("after the play")
            weston.click(*at(table, CLOSE_BUTTON))
            program.require_clean_exit(10, "on its close button")


if __name__ == "__main__":
    run_test(body, arguments())
