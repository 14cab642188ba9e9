#!/usr/bin/env python3
"""A storm of random clicks and keys on every part of the window, its menus
and its message boxes, through a whole series (three cards, fast). The
program must live through it, and its trace must be, line for line, the
series the rules give for the guesses it shows (play_model): five plays,
no guess taken while the game animates, no setting changed, the counters
and the rating as the finds earn them. The help commands' messages may
come only while a guess is awaited.

Before the series, the idle window gets a few seconds of the same, with
its settings submenus open to it (the start command spared, so that no
series begins early); the settings are then put back to three cards, fast.

Only the exit command is spared throughout (it would end the run); keys
that could walk the menu bar over to it are always followed by Escape, and
Return and space reach the main window only outside menu navigation."""

import os
import random
import time

from harness import Failure, arguments, log, require, run_test
from linux_game import game
from play_model import FRONT_END_LINES, RATING_PREFIX, WAIT_OVER, check_series, is_help_message
from screen import (CLIENT_HEIGHT, CLIENT_WIDTH, MENU_CARDS, MENU_EXIT, MENU_SPEED, MENU_START,
                    ok_button_centre)

WARM_UP = 5.0  # seconds of storm on the idle window before the series
SERIES_TIMEOUT = 120.0
NAVIGATION_KEYS = ["Alt_L", "F10", "Left", "Right", "Up", "Down", "Tab", "a", "Escape"]
BOX_KEYS = ["Return", "space", "Escape", "Return", "space", "Escape", "Tab", "Left", "Right"]


class Storm:
    def __init__(self, screen, window, rng, menu_spans):
        self.screen = screen
        self.window = window
        self.rng = rng
        self.menu_spans = menu_spans
        self.spans = []
        self.spare({MENU_EXIT})
        self.place_clicks = []  # times of the clicks on table places
        self.actions = {}
        self.journal = []  # (time, what), to replay a failure by eye

    def spare(self, entries):
        """Leaves the menu bar entries alone from now on."""
        self.spans = [s for i, s in enumerate(self.menu_spans) if i not in entries]

    def count(self, action, *details):
        self.actions[action] = self.actions.get(action, 0) + 1
        self.journal.append((time.monotonic(), " ".join([action, *map(str, details)])))

    def step(self):
        boxes = self.screen.message_boxes(self.window)
        popups = self.screen.popups()
        roll = self.rng.random()
        if boxes and roll < 0.85:
            self.on_box(self.rng.choice(boxes))
        elif popups and roll < 0.7:
            self.in_popup(self.rng.choice(popups))
        else:
            self.on_window()

    def on_box(self, box):
        roll = self.rng.random()
        if roll < 0.5:
            key = self.rng.choice(BOX_KEYS)
            self.count("box: key", key)
            self.screen.keys(box.id, key)
            return
        if roll < 0.8:
            x, y = ok_button_centre(self.screen.grab(box.id), box)
        else:
            x, y = self.rng.randrange(box.width), self.rng.randrange(box.height)
        self.count("box: click", x, y)
        self.screen.click(box.id, x, y)

    def in_popup(self, popup):
        x, y = popup.x + self.rng.randrange(popup.width), popup.y + self.rng.randrange(popup.height)
        self.count("popup: click", x, y)
        self.screen.click_at(x, y)

    def on_window(self):
        roll = self.rng.random()
        window = self.window
        if roll < 0.4:
            place = self.rng.randint(1, 5)
            x, y = window.place_centre(place)
            jitter = round(25 * window.scale)
            x, y = x + self.rng.randint(-jitter, jitter), y + self.rng.randint(-jitter, jitter)
            self.count("table place click", place, x, y)
            self.place_clicks.append(time.monotonic())
            self.screen.click(window.id, x, y)
        elif roll < 0.6:
            x, y = window.point(self.rng.randrange(CLIENT_WIDTH), self.rng.randrange(CLIENT_HEIGHT))
            self.count("client click", x, y)
            self.screen.click(window.id, x, y)
        elif roll < 0.75:
            left, right = self.rng.choice(self.spans)
            x = self.rng.randint(left, right)
            self.count("menu bar click", x)
            self.screen.click(window.id, x, window.menu_height // 2)
        elif roll < 0.95:
            self.keys_on_window()
        else:
            self.count("idle")
            time.sleep(0.1)

    def keys_on_window(self):
        # Escape first leaves any menu navigation, so Return and space never
        # choose a menu entry; Escape last undoes what the rest began.
        first = self.rng.choice(NAVIGATION_KEYS + ["Return", "space"])
        rest = self.rng.sample(NAVIGATION_KEYS, self.rng.randint(0, 2))
        self.count("window: keys", first, *rest)
        self.screen.keys(self.window.id, "Escape", "Escape", first, *rest, "Escape", "Escape")


def series_lines(program, start, rating):
    return program.lines()[start:rating + 1]


def without_help(lines):
    """The series' lines without the help commands' messages (and the end
    of their waits), each of which must have come while a guess was
    awaited: after a prompt was shown and before it was hidden."""
    kept, awaiting, skip_wait = [], False, False
    for text in lines:
        if skip_wait and text == WAIT_OVER:
            skip_wait = False
            continue
        if is_help_message(text):
            require(awaiting, f"a help message while no guess was awaited, after {kept[-4:]}")
            skip_wait = WAIT_OVER in lines
            continue
        if text not in FRONT_END_LINES:
            skip_wait = False
        awaiting = {"prompt shown": True, "prompt hidden": False}.get(text, awaiting)
        kept.append(text)
    return kept


def animating_clicks(storm, trace, start):
    """Clicks on table places sent while a play animated (between its start
    line and its prompt, by the times the lines were read)."""
    spans, begun = [], None
    for line in trace[start:]:
        if line.text == "mnuSTART disabled":
            begun = line.read_at
        elif line.text == "prompt shown" and begun is not None:
            spans.append((begun, line.read_at))
            begun = None
    return sum(1 for t in storm.place_clicks if any(a <= t <= b for a, b in spans))


def warm_up(storm, program, screen):
    """Storms the idle window for a while, its settings submenus open to it;
    then closes what it left open. The start command is spared: no series
    may begin yet."""
    storm.spare({MENU_EXIT, MENU_START})
    deadline = time.monotonic() + WARM_UP
    while time.monotonic() < deadline:
        require(program.running(), f"the program died with status {program.process.poll()}")
        storm.step()
        time.sleep(storm.rng.uniform(0, 0.04))
    storm.spare({MENU_EXIT})
    window = storm.window
    for _ in range(50):
        boxes, popups = screen.message_boxes(window), screen.popups()
        if not boxes and not popups:
            break
        for box in boxes:
            screen.keys(box.id, "Return")
        if popups:
            screen.keys(window.id, "Escape", "Escape")
        time.sleep(0.1)
    else:
        raise Failure("message boxes or menus stayed open after the warm-up")
    require("mnuSTART disabled" not in program.lines(), "a series began during the warm-up")


def run_storm(storm, program, start, screen):
    """Storms until the series' rating is shown; returns its line's index."""
    deadline = time.monotonic() + SERIES_TIMEOUT
    while True:
        require(program.running(), f"the program died with status {program.process.poll()}")
        if time.monotonic() > deadline:
            screen.screenshot("storm-stuck")
            raise Failure(f"the series did not end within {SERIES_TIMEOUT:.0f} s; "
                          f"last lines {program.lines()[-8:]}")
        storm.step()
        time.sleep(storm.rng.uniform(0, 0.04))
        lines = program.lines()
        for i in range(start, len(lines)):
            if lines[i].startswith("message " + RATING_PREFIX):
                return i


def save_journal(storm, program, path):
    """The storm's actions and the trace, merged by time."""
    events = [(t, "STORM " + what) for t, what in storm.journal]
    events += [(line.read_at, "trace " + line.text.replace("\n", " / ")) for line in program.trace()]
    with open(path, "w") as out:
        for t, what in sorted(events):
            out.write(f"{t - program.started_at:9.3f} {what}\n")


def body(args):
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    log(f"storm seed {seed} (run again with --seed {seed})")
    rng = random.Random(seed)
    with game(args) as g:
        screen, window, program, player = g.screen, g.window, g.program, g.player()
        storm = Storm(screen, window, rng, player.spans)
        try:
            warm_up(storm, program, screen)
            player.choose(MENU_CARDS, 0, "mnuMAI(0) checked")  # three cards
            player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
            start = player.start()
            rating = run_storm(storm, program, start, screen)
        finally:
            save_journal(storm, program, os.path.join(args.artefacts, "journal.txt"))
        screen.screenshot("rating")
        log("storm actions:", storm.actions)
        finds = check_series(without_help(series_lines(program, start, rating)), 3, "fast")
        during = animating_clicks(storm, program.trace(), start)
        log(f"first-click finds {finds}; {during} of {len(storm.place_clicks)} place clicks "
            "were sent while the game animated")
        require(during >= 20, "too few clicks reached the game while it animated for the "
                "storm to have tried its input gate")
        require(program.running(), "the program died after the series")
        window.request_close()
        program.require_clean_exit(5, "after the storm")


def extra(parser):
    parser.add_argument("--seed", type=int, help="repeat a storm")


if __name__ == "__main__":
    run_test(body, arguments(extra))
