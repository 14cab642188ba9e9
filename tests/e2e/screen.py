"""What the screen shows and how to act on it: the window's layout and
colours, pictures read through xprobe, looks of the card places, and input
through xdotool."""

import os
import re
import subprocess
import time
from dataclasses import dataclass

import catalogs
import play_model
from harness import Failure, require, wait_until


def title():
    """The game's name, the title of each of its windows, in the language the
    play model reads the program in."""
    return catalogs.texts(play_model.LANGUAGE)["program-name"]


# The client area at scale 1, in pixels, below the menu bar.
CLIENT_WIDTH, CLIENT_HEIGHT = 417, 266
PLACE_WIDTH, PLACE_HEIGHT = 64, 89
PLACE_FRAME = 2
TABLE_LEFTS = (16, 96, 176, 256, 336)
TABLE_TOP = 16
TARGET_CORNER = (64, 152)
PROMPT_RECT = (24, 128, 153, 17)  # mes
# Seconds a player takes to see a new box before clicking it: a click that
# soon after the box appeared would be the second of a double click.
READ = 0.3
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

# Three points that the first frame with content shows in these colours, far
# from labels, card places and rounded corners: the table, the salmon panel
# and the counter panel.
FIRST_FRAME_POINTS = (((8, 8), TABLE_GREEN), ((16, 200), SALMON), ((196, 240), BLACK))

# Menu bar entries, left to right.
MENU_START, MENU_EXIT, MENU_FACES, MENU_CARDS, MENU_SPEED, MENU_HELP = range(6)
MENU_ITEM_COUNTS = {MENU_FACES: 2, MENU_CARDS: 3, MENU_SPEED: 3, MENU_HELP: 2}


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

    def __init__(self, xprobe, display, artefacts, env=None):
        """env: the programs' environment (a Wine session's), else this
        process's on display."""
        self.xprobe = xprobe
        self.display = display
        self.artefacts = artefacts
        self.env = env or dict(os.environ, DISPLAY=display)
        self._shots = 0

    def probe(self, *args, check=True):
        done = subprocess.run([self.xprobe, *map(str, args)], env=self.env,
                              capture_output=True, text=True)
        if check and done.returncode != 0:
            raise Failure(f"xprobe {' '.join(map(str, args))}: {done.stderr.strip()}")
        return done

    def start_timed(self, command, hold_ms=0, keep=False, timeout_ms=20000, stderr=None,
                    scale=1, shots=None):
        """Starts command (a list) through xprobe, which times it from
        outside until its window shows FIRST_FRAME_POINTS. Returns xprobe's
        exit status (0 when the frame came) and its key=value figures as a
        dict of strings: pid, window, mapped_ms, first_frame_ms and, with
        hold_ms, vmhwm_kib that long after the frame. The program's output
        and xprobe's messages go to stderr (a file, or this process's).
        scale: the window's, for its size and the points; shots: two PPM
        paths for what the window shows at that frame and after the hold."""
        expect = []
        for (x, y), colour in FIRST_FRAME_POINTS:
            expect += ["--expect", f"{round(x * scale)},{round(y * scale)},"
                       f"{colour[0]:02X}{colour[1]:02X}{colour[2]:02X}"]
        options = ["--hold-ms", hold_ms, "--timeout-ms", timeout_ms, *(["--keep"] if keep else [])]
        if shots:
            options += ["--first-shot", shots[0], "--last-shot", shots[1]]
        done = subprocess.run(
            [self.xprobe, "start", *map(str, options), "--client",
             f"{round(CLIENT_WIDTH * scale)}x{round(CLIENT_HEIGHT * scale)}", *expect, "--",
             *command],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=stderr,
            text=True)
        figures = dict(line.split("=", 1) for line in done.stdout.splitlines() if "=" in line)
        return done.returncode, figures

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                              text=True)
        return done.returncode == 0

    def windows(self):
        """Mapped top-level windows titled like the game (its main window and
        its message boxes)."""
        found = []
        for line in self.probe("list", title()).stdout.splitlines():
            found.append(WindowInfo(*map(int, line.split())))
        return found

    def main_window(self, scale=1, timeout=15.0):
        """The game's main window, once it has painted its first frame."""
        def painted():
            for info in self.windows():
                if info.width == round(CLIENT_WIDTH * scale) and info.height > CLIENT_HEIGHT * scale:
                    window = GameWindow(self, info, scale)
                    if window.painted():
                        return window
            return None

        return wait_until(painted, f"no painted main window titled {title()} of width "
                          f"{CLIENT_WIDTH * scale}", timeout, interval=0.05)

    def message_boxes(self, main):
        return [w for w in self.windows() if w.id != main.info.id]

    def wait_message_box(self, main, timeout=10.0, aside=False):
        """The first message box that comes up. With aside, it is moved below
        the main window first, as a player would drag it off the table."""
        box = wait_until(lambda: next(iter(self.message_boxes(main)), None),
                         "no message box came up", timeout)
        return self.move_aside(box, main) if aside else box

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

    def wait_drawn(self, box, timeout=5.0):
        """The box's picture once it shows more than its ground: its text and
        its button drawn."""
        def drawn():
            picture = self.grab(box.id)
            ground = most_common(picture.area(0, 0, box.width, box.height, 4))
            inside = picture.area(2, 2, box.width - 4, box.height - 4, 2)
            return picture if any(p != ground for p in inside) else None

        return wait_until(drawn, "a message box was never drawn", timeout, interval=0.01)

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
        return wait_until(lambda: (self.popups() or [None])[-1], "no menu popped up", timeout)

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


def poll(window, until, what, timeout=15.0):
    """Grabs the window until until(picture) holds; returns that picture."""
    def shown():
        picture = window.grab()
        return picture if until(picture) else None

    return wait_until(shown, lambda: f"the screen never showed {what}; last looks "
                      f"{window.looks()}", timeout, interval=0.01)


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
