"""Shared helpers of the end-to-end tests of ﾎﾟﾙｶﾐﾝ.

Each test starts its own X server, runs the real program from a copy of its
folder, and watches two things: the trace log the program writes on stderr
(what the game did) and the pixels of the screen (what the player saw).
Input goes through xdotool, close requests and screen reads through xprobe.
"""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass

TITLE = "ﾎﾟﾙｶﾐﾝ"
LEAK_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
SKIPPED = 77  # the tests' SKIP_RETURN_CODE

# The client area at scale 1, in pixels, below the menu bar.
CLIENT_WIDTH, CLIENT_HEIGHT = 417, 266
PLACE_WIDTH, PLACE_HEIGHT = 64, 89
PLACE_FRAME = 2
TABLE_LEFTS = (16, 96, 176, 256, 336)
TABLE_TOP = 16
TARGET_CORNER = (64, 152)
PROMPT_RECT = (24, 128, 153, 17)  # mes
HITS_RECT = (304, 152, 89, 33)  # L1
PLAYS_RECT = (304, 192, 89, 33)  # L2

TABLE_GREEN = (0, 128, 0)
SALMON = (255, 128, 128)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
PALE_GREEN = (192, 255, 192)
COUNTER_GREEN = (0, 255, 0)
CAPTION_YELLOW = (255, 255, 0)
BACK_BLUE = (1, 156, 216)
NUMBER_GROUND = (248, 245, 156)
ILLUSTRATION_GROUNDS = {
    1: (253, 254, 196),
    2: (171, 232, 252),
    3: (252, 222, 251),
    4: (199, 241, 186),
    5: (210, 176, 229),
}

# Menu bar entries, left to right.
MENU_START, MENU_EXIT, MENU_FACES, MENU_CARDS, MENU_SPEED, MENU_HELP = range(6)
MENU_ITEM_COUNTS = {MENU_FACES: 2, MENU_CARDS: 3, MENU_SPEED: 3, MENU_HELP: 2}

MEMORISE_TEXT = "ゲームをスタートします。\nちゃんと記憶できましたか？"
PLAY_OVER_TEXT = "１プレイ終了。\n次も頑張って！"
RATING_PREFIX = "全プレイ終了。"


class Failure(Exception):
    """The program did not behave as the test expects."""


def require(condition, message):
    if not condition:
        raise Failure(message)


def log(*parts):
    print(*parts, flush=True)


def arguments(extra=None):
    """The options every test takes, plus those that extra(parser) adds."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the program's build folder")
    parser.add_argument("--xprobe", required=True)
    parser.add_argument("--artefacts", required=True, help="where screenshots and logs go")
    if extra:
        extra(parser)
    args = parser.parse_args()
    shutil.rmtree(args.artefacts, ignore_errors=True)
    os.makedirs(args.artefacts)
    return args


def run_test(body, args):
    """Runs body(args); prints the failure and exits non-zero on one."""
    try:
        body(args)
    except Failure as failure:
        log("FAILED:", failure)
        sys.exit(1)
    log("passed")


# ---------------------------------------------------------------------------
# The X server and the program's folder


class XServer:
    """A private Xvfb on a display number it picks itself."""

    def __init__(self, width=1280, height=1024):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                self.process.kill()
                raise Failure("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def copy_program(bin_dir, destination):
    """Copies what the program needs at run time (itself, its modules and the
    cue files) from the build folder into destination; returns the path of
    the copied program."""
    os.makedirs(destination, exist_ok=True)
    copied = []
    for name in sorted(os.listdir(bin_dir)):
        if name == "porukamin" or name.endswith(".wav") or ".so" in name:
            shutil.copy2(os.path.join(bin_dir, name), os.path.join(destination, name))
            copied.append(name)
    require("porukamin" in copied, f"no program in {bin_dir}")
    require(any(n.endswith(".wav") for n in copied), f"no cue files beside the program in {bin_dir}")
    return os.path.join(destination, "porukamin")


# ---------------------------------------------------------------------------
# The running program and its trace log

_TRACE = re.compile(r"^\s*(?:(\d+\.\d+)\s+)?porukamin\.trace:\s?(.*)$")


@dataclass
class TraceLine:
    read_at: float  # time.monotonic() when the test read it
    program_at: float | None  # seconds since the program started, as it logged them
    text: str


class Program:
    """The program, started from a copy of its folder, with its trace log."""

    def __init__(self, executable, display, artefacts, name="program", cwd=None, scale=None,
                 wrapper=(), environment=None, leak_check=True):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_SESSION"))}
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
        self.scale = scale or 1
        self.artefacts = artefacts
        self.name = name
        self._lines = []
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
        match = _TRACE.match(text)
        if match:
            stamp = float(match.group(1)) if match.group(1) else None
            self._lines.append(TraceLine(now, stamp, _plain(match.group(2))))

    def lines(self):
        with self._changed:
            return [line.text for line in self._lines]

    def trace(self):
        with self._changed:
            return list(self._lines)

    def count(self):
        with self._changed:
            return len(self._lines)

    def wait_line(self, wanted, start=0, timeout=30.0):
        """Index of the first trace line from start on that matches wanted
        (an exact text, a compiled regex or a predicate)."""
        matches = _matcher(wanted)
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                for index in range(start, len(self._lines)):
                    if matches(self._lines[index].text):
                        return index
                start = max(start, len(self._lines))
                left = deadline - time.monotonic()
                if left <= 0 or (self.process.poll() is not None and not self._reader.is_alive()):
                    tail = "\n  ".join(line.text for line in self._lines[-12:])
                    state = ("still running" if self.process.poll() is None
                             else f"exited with {self.process.returncode}")
                    raise Failure(f"{self.name}: no trace line {wanted!r} ({state}); "
                                  f"last lines:\n  {tail}")
                self._changed.wait(min(left, 0.2))

    # -- the process

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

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


def _plain(text):
    # The log spells a message's CR LF out as the four characters \r\n.
    return text.replace("\\r\\n", "\n")


def _matcher(wanted):
    if callable(wanted):
        return wanted
    if isinstance(wanted, re.Pattern):
        return lambda text: wanted.search(text) is not None
    return lambda text: text == wanted


def stock_number(text):
    """The stock look a picture line names: 'Pic3 P08' gives (3, 8)."""
    match = re.fullmatch(r"Pic(\d) P(\d\d)", text)
    return (int(match.group(1)), int(match.group(2))) if match else None


def face_value(stock):
    """The card value of a face look, or None for the back and empty looks."""
    if 1 <= stock <= 5:
        return stock
    if 8 <= stock <= 12:
        return stock - 7
    return None


class TableTracker:
    """Follows the cards through the trace of one play: the faces of the
    deal, the pair of each exchange (the two places that go empty), and the
    target; gives the position that holds the target."""

    def __init__(self):
        self.slots = {}
        self.target = None
        self._blinking = []

    def feed(self, text):
        picture = stock_number(text)
        if picture is None:
            return
        place, stock = picture
        if place == 0:
            self.target = face_value(stock)
            return
        value = face_value(stock)
        if value is not None:
            self.slots[place] = value
        elif stock == 6 and self.target is None and len(self.slots) >= 3:
            # The first two places to go empty in a move are its pair.
            self._blinking.append(place)
            if len(self._blinking) == 2:
                a, b = self._blinking
                self.slots[a], self.slots[b] = self.slots[b], self.slots[a]
                self._blinking = []

    def start_play(self):
        self.slots, self.target, self._blinking = {}, None, []

    def target_position(self):
        for place, value in self.slots.items():
            if value == self.target:
                return place
        raise Failure(f"target {self.target} is on no place of {self.slots}")


# ---------------------------------------------------------------------------
# The screen


class Picture:
    """An RGB picture read from xprobe's PPM."""

    def __init__(self, path):
        with open(path, "rb") as source:
            data = source.read()
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        require(header is not None, f"not a PPM: {path}")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.data = data[header.end():]

    def at(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])

    def area(self, x, y, width, height, step=1):
        pixels = []
        for row in range(y, y + height, step):
            start = (row * self.width + x) * 3
            line = self.data[start:start + width * 3]
            pixels.extend(zip(line[0::3 * step], line[1::3 * step], line[2::3 * step]))
        return pixels

    def histogram(self, rect, step=1):
        counts = {}
        for pixel in self.area(*rect, step=step):
            counts[pixel] = counts.get(pixel, 0) + 1
        return counts

    def share(self, rect, colour, tolerance=0):
        return share_of(self.histogram(rect), colour, tolerance)

    def crop_bytes(self, rect):
        x, y, width, height = rect
        return b"".join(self.data[((row * self.width) + x) * 3:((row * self.width) + x + width) * 3]
                        for row in range(y, y + height))


def share_of(histogram, colour, tolerance=0):
    """The share of the pixels counted in histogram that lie within tolerance
    of colour in every channel."""
    near = sum(count for pixel, count in histogram.items()
               if all(abs(a - b) <= tolerance for a, b in zip(pixel, colour)))
    return near / max(1, sum(histogram.values()))


@dataclass
class WindowInfo:
    id: int
    x: int
    y: int
    width: int
    height: int
    owner: int


class Screen:
    """xprobe and xdotool on one display."""

    def __init__(self, xprobe, display, artefacts):
        self.xprobe = xprobe
        self.display = display
        self.artefacts = artefacts
        self.env = dict(os.environ, DISPLAY=display)
        self._shots = 0

    def probe(self, *args, check=True):
        done = subprocess.run([self.xprobe, *map(str, args)], env=self.env,
                              capture_output=True, text=True)
        if check and done.returncode != 0:
            raise Failure(f"xprobe {' '.join(map(str, args))}: {done.stderr.strip()}")
        return done

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                              text=True)
        return done.returncode == 0

    def windows(self):
        """Mapped top-level windows titled like the game (its main window and
        its message boxes)."""
        found = []
        for line in self.probe("list", TITLE).stdout.splitlines():
            found.append(WindowInfo(*map(int, line.split())))
        return found

    def main_window(self, scale=1, timeout=15.0):
        """The game's main window, once it has painted its first frame."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for info in self.windows():
                if info.width == round(CLIENT_WIDTH * scale) and info.height > CLIENT_HEIGHT * scale:
                    window = GameWindow(self, info, scale)
                    if window.painted():
                        return window
            time.sleep(0.05)
        raise Failure(f"no painted main window titled {TITLE} of width {CLIENT_WIDTH * scale}")

    def message_boxes(self, main):
        return [w for w in self.windows() if w.id != main.info.id]

    def wait_message_box(self, main, timeout=10.0, aside=False):
        """The first message box that comes up. With aside, it is moved below
        the main window first, as a player would drag it off the table."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            boxes = self.message_boxes(main)
            if boxes:
                return self.move_aside(boxes[0], main) if aside else boxes[0]
            time.sleep(0.02)
        raise Failure("no message box came up")

    def move_aside(self, box, main):
        x, y = main.info.x, main.info.y + main.info.height + 20
        if (box.x, box.y) != (x, y):
            self.xdotool("windowmove", "--sync", box.id, x, y)
        for _ in range(100):
            moved = [w for w in self.windows() if w.id == box.id]
            if not moved or (moved[0].x, moved[0].y) == (x, y):
                break
            time.sleep(0.01)
        return WindowInfo(box.id, x, y, box.width, box.height, box.owner)

    def wait_closed(self, box, timeout=5.0):
        if self.probe("gone", box.id, int(timeout * 1000), check=False).returncode != 0:
            raise Failure("a message box stayed open")

    def popups(self):
        rows = self.probe("popups").stdout.splitlines()
        return [WindowInfo(*map(int, row.split()), 0) for row in rows]

    def grab(self, window_id):
        path = os.path.join(self.artefacts, f".grab-{os.getpid()}.ppm")
        self.probe("shot", window_id, path)
        picture = Picture(path)
        os.unlink(path)
        return picture

    def screenshot(self, label):
        """Saves the whole screen as a numbered PNG artefact; returns its path."""
        self._shots += 1
        stem = os.path.join(self.artefacts, f"{self._shots:02d}-{label}")
        self.probe("shot", "root", stem + ".ppm")
        converter = "/usr/bin/convert"
        if os.path.exists(converter):
            # Trim the black screen around the windows.
            done = subprocess.run([converter, stem + ".ppm", "-trim", "+repage", stem + ".png"],
                                  capture_output=True)
            if done.returncode == 0:
                os.unlink(stem + ".ppm")
                return stem + ".png"
        return stem + ".ppm"

    def click(self, window_id, x, y):
        self.xdotool("mousemove", "--window", window_id, x, y, "click", "1")

    def click_at(self, x, y):
        """A click at a point of the screen."""
        self.xdotool("mousemove", x, y, "click", "1")

    def wait_popup(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            popups = self.popups()
            if popups:
                return popups[-1]
            time.sleep(0.02)
        raise Failure("no menu popped up")

    def keys(self, window_id, *keys):
        if self.xdotool("windowfocus", "--sync", window_id):
            self.xdotool("key", "--delay", "15", *keys)

    def request_close(self, window_id):
        self.probe("close", window_id)


class GameWindow:
    """The main window: where its controls lie on the screen, in device
    pixels relative to the window's origin."""

    def __init__(self, screen, info, scale):
        self.screen = screen
        self.info = info
        self.scale = scale
        self.menu_height = info.height - round(CLIENT_HEIGHT * scale)

    @property
    def id(self):
        return self.info.id

    def point(self, x, y):
        return round(x * self.scale), self.menu_height + round(y * self.scale)

    def rect(self, x, y, width, height):
        left, top = self.point(x, y)
        return left, top, round(width * self.scale), round(height * self.scale)

    def place_corner(self, place):
        return TARGET_CORNER if place == 0 else (TABLE_LEFTS[place - 1], TABLE_TOP)

    def place_inner(self, place):
        """The area inside the place's frame, where its picture shows."""
        x, y = self.place_corner(place)
        return self.rect(x + PLACE_FRAME, y + PLACE_FRAME, PLACE_WIDTH - 2 * PLACE_FRAME,
                         PLACE_HEIGHT - 2 * PLACE_FRAME)

    def place_centre(self, place):
        x, y = self.place_corner(place)
        return self.point(x + PLACE_WIDTH // 2, y + PLACE_HEIGHT // 2)

    def grab(self):
        return self.screen.grab(self.id)

    def painted(self):
        """Both the table and the menu bar's captions are on the screen."""
        picture = self.grab()
        bar = set(picture.area(0, 2, picture.width, max(self.menu_height - 4, 1)))
        return picture.at(*self.point(3, 3)) == TABLE_GREEN and len(bar) > 2

    def look(self, picture, place):
        return look_of(picture, self.place_inner(place), step=max(1, round(self.scale)))

    def looks(self, picture=None):
        picture = picture or self.grab()
        return {place: self.look(picture, place) for place in range(6)}

    def wait_look(self, place, wanted, timeout=10.0):
        """Polls the screen until the place shows the look; returns the picture."""
        deadline = time.monotonic() + timeout
        seen = None
        while time.monotonic() < deadline:
            picture = self.grab()
            seen = self.look(picture, place)
            if seen == wanted:
                return picture
            time.sleep(0.01)
        raise Failure(f"Pic{place} showed {seen}, never {wanted}")

    def click_place(self, place):
        self.screen.click(self.id, *self.place_centre(place))

    def menu_entry_centres(self, picture=None):
        """The centres of the six menu bar entries' captions."""
        return [((left + right) // 2, self.menu_height // 2)
                for left, right in self.menu_entry_spans(picture)]

    def menu_entry_spans(self, picture=None):
        """The columns (first, last) that the six menu bar captions cover,
        found from where their ink lies: the five widest gaps between inked
        columns part the six."""
        picture = picture or self.grab()
        height = self.menu_height
        require(height >= 10, f"no menu bar above the client area (height {height})")
        background = most_common(picture.area(0, 0, picture.width, height))

        def ink(x, y):
            return max(abs(a - b) for a, b in zip(picture.at(x, y), background)) > 24

        # Rows with ink across most of the width are the bar's edge lines.
        rows = [y for y in range(height)
                if sum(ink(x, y) for x in range(picture.width)) < picture.width // 2]
        inked = [x for x in range(picture.width) if any(ink(x, y) for y in rows)]
        require(len(inked) > 6, "the menu bar shows no captions")
        runs = [[inked[0], inked[0]]]
        for x in inked[1:]:
            if x - runs[-1][1] <= 1:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        require(len(runs) >= 6, f"the menu bar shows {len(runs)} inked runs, fewer than six entries")
        gaps = sorted(range(1, len(runs)), key=lambda i: runs[i][0] - runs[i - 1][1])[-5:]
        bounds = [0, *sorted(gaps), len(runs)]
        return [(runs[bounds[i]][0], runs[bounds[i + 1] - 1][1]) for i in range(6)]

    def click_menu(self, entry, centres=None):
        centres = centres or self.menu_entry_centres()
        self.screen.click(self.id, *centres[entry])

    def request_close(self):
        self.screen.request_close(self.id)


def most_common(pixels):
    counts = {}
    for pixel in pixels:
        counts[pixel] = counts.get(pixel, 0) + 1
    return max(counts, key=counts.get)


def look_of(picture, rect, step=1):
    """What a place's inner area shows: 'empty-table', 'empty-target',
    'back', 'number', 'illustration' or 'unknown'."""
    counts = picture.histogram(rect, step)
    if share_of(counts, TABLE_GREEN) >= 0.97:
        return "empty-table"
    if share_of(counts, SALMON) >= 0.97:
        return "empty-target"
    if share_of(counts, NUMBER_GROUND, 2) >= 0.5:
        return "number"
    if any(share_of(counts, ground, 2) >= 0.25 for ground in ILLUSTRATION_GROUNDS.values()):
        return "illustration"
    if share_of(counts, BACK_BLUE, 2) >= 0.2:
        return "back"
    return "unknown"


def ok_button_centre(picture, box):
    """The centre of a message box's only button, found as the lowest block
    of pixels that differ from the box's ground. Relative to the box."""
    ground = most_common(picture.area(0, 0, box.width, box.height))
    rows = [y for y in range(box.height)
            if any(picture.at(x, y) != ground for x in range(2, box.width - 2))
            and y < box.height - 2]
    require(rows, "the message box shows nothing")
    # Walk up from the bottom over the button's rows.
    bottom = rows[-1]
    top = bottom
    while top - 1 in rows:
        top -= 1
    columns = [x for x in range(2, box.width - 2)
               if any(picture.at(x, y) != ground for y in range(top, bottom + 1))]
    return (columns[0] + columns[-1]) // 2, (top + bottom) // 2


# ---------------------------------------------------------------------------
# Playing through the trace


class Player:
    """Drives the game the quick way: menus by mouse, message boxes by the
    Return key, and guesses at the place that the trace says holds the
    target."""

    def __init__(self, screen, window, program):
        self.screen = screen
        self.window = window
        self.program = program
        # Read while every entry is enabled: greyed captions are faint.
        self.spans = window.menu_entry_spans()
        self.centres = [((a + b) // 2, window.menu_height // 2) for a, b in self.spans]

    def choose(self, entry, index, checked_line):
        """Chooses item index of the settings submenu of entry and closes
        the confirmation."""
        mark = self.program.count()
        self.window.click_menu(entry, self.centres)
        popup = self.screen.wait_popup()
        count = MENU_ITEM_COUNTS[entry]
        self.screen.click_at(popup.x + popup.width // 2,
                             popup.y + round((index + 0.5) * popup.height / count))
        self.program.wait_line(checked_line, mark, timeout=10)
        self.answer_box()

    def answer_box(self):
        box = self.screen.wait_message_box(self.window)
        self.screen.keys(box.id, "Return")
        self.screen.wait_closed(box)

    def start(self):
        mark = self.program.count()
        self.window.click_menu(MENU_START, self.centres)
        return self.program.wait_line("mnuSTART disabled", mark, timeout=10)

    def to_prompt(self, start):
        """From the start of a play (trace index), answers the memorise
        message and waits for the prompt; returns the place of the target
        and the index of the prompt line."""
        self.program.wait_line("message " + MEMORISE_TEXT, start, timeout=15)
        self.answer_box()
        prompt = self.program.wait_line("prompt shown", start, timeout=60)
        tracker = TableTracker()
        for text in self.program.lines()[start:prompt + 1]:
            tracker.feed(text)
        return tracker.target_position(), prompt

    def find_at_first_click(self, place, after):
        """Clicks the target's place and answers the find message."""
        self.window.click_place(place)
        self.program.wait_line("message スゴイ！一発・発見！", after, timeout=10)
        self.answer_box()

    def play_series_to_rating(self, plays=5):
        """Plays a whole series with a find at every first click; returns the
        index of the rating message line, its box still open."""
        start = self.start()
        for play in range(1, plays + 1):
            place, prompt = self.to_prompt(start)
            self.find_at_first_click(place, prompt)
            if play < plays:
                self.program.wait_line("message " + PLAY_OVER_TEXT, prompt, timeout=10)
                self.answer_box()
                start = self.program.wait_line("mnuSTART disabled", prompt, timeout=10)
        rating = self.program.wait_line(lambda t: t.startswith("message " + RATING_PREFIX),
                                        start, timeout=15)
        self.screen.wait_message_box(self.window)
        return rating
