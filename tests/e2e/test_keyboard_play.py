#!/usr/bin/env python3
"""A whole series played by keys alone on an X server with no window
manager, with no click at all (the pointer only moved off the window first):
F10 and the arrows choose the fast speed, F2 starts, Return answers every
message (each box takes the keyboard and gives it back by itself),
the digit of the target's place guesses it, and one play is guessed with
the focus ring, walked by the Right key and confirmed with Space. Every
guess finds the target at the first try, so the series ends as a mouse
series with five finds does: the same messages, the same counters and the
top rating. With --language en it is played in English, its trace read
by the model in English.

The focus ring shows only while a guess is awaited: the idle window after
keys looks exactly as before them, and the shuffle of a play started by
key looks exactly as the shuffle of a play started by mouse (checked
against a second, mouse-driven run)."""

import catalogs
import play_model as model
from harness import arguments, log, require, run_test
from linux_game import desktop, launch
from play_model import check_series, rating_text, target_place
from program import LANGUAGES
from screen import CAPTION_YELLOW, MENU_START, PLACE_HEIGHT, TABLE_LEFTS, TABLE_TOP, poll

CARDS = 3  # the default card count
PLAYS = 5
RING_PLAY = 2  # the play guessed with the ring
RING_OUT = 3  # the ring's band lies 2 to 4 pixels outside the place; probe its middle



class Keys:
    """Keys as a player types them on an X server with no window manager:
    the game window is given the keyboard focus once, before the first key
    (there is nothing else to give it); then every key goes to whatever has
    the keyboard. A message box takes it by itself, as a modal box does, and
    gives it back to the window as it closes. The pointer stays off the
    window: where nothing has the keyboard, X gives the keys to the window
    under the pointer."""

    def __init__(self, screen, window, program):
        self.screen = screen
        self.window = window
        self.program = program
        self.given = False
        screen.xdotool("mousemove", "--sync", 0, 0)

    def press(self, *keys):
        if not self.given:
            self.given = self.screen.xdotool("windowfocus", "--sync", self.window.id)
        self.screen.xdotool("key", "--delay", "15", *keys)

    def answer(self, wanted, start):
        """Waits for the message wanted in the trace and closes its box with
        Return; returns the index of the message line."""
        index = self.program.wait_line("message " + wanted, start, timeout=20)
        box = self.screen.wait_message_box(self.window)
        self.program.wait_line("box shown", index, timeout=10)
        self.screen.xdotool("key", "Return")  # to whatever has the keyboard
        self.screen.wait_closed(box)
        return index


def ring_pixels(window, picture, place):
    """The colours at the middle of the ring's four sides around a table place."""
    left, top = TABLE_LEFTS[place - 1], TABLE_TOP
    spots = [(left - RING_OUT, top + PLACE_HEIGHT // 2), (left + 64 + RING_OUT - 1, top + 40),
             (left + 32, top - RING_OUT), (left + 32, top + PLACE_HEIGHT + RING_OUT - 1)]
    return [picture.at(*window.point(x, y)) for x, y in spots]


def ring_at(window, picture):
    """The table places with the ring around them."""
    return [k for k in range(1, 6)
            if all(p == CAPTION_YELLOW for p in ring_pixels(window, picture, k))]


def all_backs(window):
    return lambda p: all(window.look(p, k) == "back" for k in range(1, CARDS + 1))


def choose_fast_speed(keys, program):
    mark = program.count()
    # F10 marks ｹﾞｰﾑｽﾀｰﾄ; four steps right is 移動速度; Down opens it on 遅め.
    keys.press("F10", "Right", "Right", "Right", "Right", "Down", "Down", "Down", "Return")
    program.wait_line("mnuSOKU(2) checked", mark, timeout=10)
    keys.answer(catalogs.texts(model.LANGUAGE)["changed-speed-fast"], mark)


def play_series(screen, window, program, keys):
    """Plays the series by keys; returns the all-backs picture of the first
    shuffle and the place guessed in each play."""
    first_shuffle, guessed = None, []
    keys.press("F2")
    start = program.wait_line("mnuSTART disabled", 0, timeout=10)
    focused = 1  # the ring starts at the first place
    for play in range(1, PLAYS + 1):
        keys.answer(model.MEMORISE_TEXT, start)
        if play == 1:
            first_shuffle = poll(window, all_backs(window), "the backs of the first shuffle")
            require(ring_at(window, first_shuffle) == [],
                    "the ring shows during the shuffle")
            screen.screenshot("shuffle-after-keys")
        prompt = program.wait_line("prompt shown", start, timeout=40)
        place = target_place(program.lines()[start:prompt + 1])
        guessed.append([place])
        # The series was started by key: the ring is up once the guess is awaited.
        poll(window, lambda p: ring_at(window, p) == [focused],
             f"the ring at Pic{focused} while play {play} awaits its guess", timeout=5)
        if play == RING_PLAY:
            screen.screenshot(f"ring-at-Pic{focused}")
            steps = (place - focused) % CARDS
            for step in range(steps):
                keys.press("Right")
                focused = focused % CARDS + 1
                poll(window, lambda p: ring_at(window, p) == [focused],
                     f"the ring moved to Pic{focused}", timeout=5)
            screen.screenshot(f"ring-moved-to-Pic{focused}")
            keys.press("space")
        else:
            keys.press(str(place))
            focused = place
        log(f"play {play}: target at Pic{place}")
        found = keys.answer(model.FIRST_TRY_FIND, prompt)
        picture = window.grab()
        require(ring_at(window, picture) == [], "the ring shows with the find message open")
        if play < PLAYS:
            keys.answer(model.PLAY_OVER_TEXT, found)
            start = program.wait_line("mnuSTART disabled", found, timeout=10)
    top_rating = rating_text(PLAYS)
    rating = program.wait_line(lambda t: t.startswith("message " + model.RATING_PREFIX), start,
                               timeout=20)
    require(program.lines()[rating] == "message " + top_rating,
            f"five finds at the first try, yet the rating says {program.lines()[rating]!r}")
    screen.screenshot("rating")
    keys.answer(top_rating, rating)
    return first_shuffle, guessed


def check_trace(program, guessed):
    """The whole series line for line as a mouse series with a find at every
    first click gives it, and before it only the speed's change."""
    lines = program.lines()
    start = lines.index("mnuSTART disabled")
    before = [t for t in lines[:start] if t.startswith("message ")]
    fast = "message " + catalogs.texts(model.LANGUAGE)["changed-speed-fast"]
    require(before == [fast], f"messages before the series: {before}")
    rating = lines.index("message " + rating_text(PLAYS))
    hits = check_series(lines[start:rating + 1], CARDS, "fast", guessed)
    require(hits == PLAYS, f"{hits} first-try finds by the model, {PLAYS} played")


def idle_untouched_by_keys(screen, window, keys):
    """Keys in the idle window change nothing on the screen. F10 then marks
    the menu bar: once that mark shows, the keys before it have been taken
    and drawn, and the table must look as before; Escape takes the mark
    away again."""
    before = window.grab()
    keys.press("Right", "Tab", "1", "space", "Return", "Left", "F10", "Escape")
    keys.press("F10")
    bar = window.menu_height * before.width * 3  # the menu bar's bytes come first

    def menu_bar(picture):
        return picture.data[:bar]

    def table(picture):
        return picture.data[bar:]

    marked = poll(window, lambda p: menu_bar(p) != menu_bar(before), "the menu bar marked by F10",
                  timeout=5)
    require(table(marked) == table(before), "keys changed the idle window")
    keys.press("Escape")
    poll(window, lambda p: p.data == before.data, "the idle window as before the keys", timeout=5)
    return before


def mouse_shuffle(args, place):
    """The all-backs picture of a first shuffle started by mouse, in a run
    with no key at all before it."""
    with launch(args, place, name="mouse-reference", scale=args.scale,
                language=args.language) as g:
        screen, window, program = g.screen, g.window, g.program
        window.click_menu(MENU_START)
        program.wait_line("message " + model.MEMORISE_TEXT, 0, timeout=15)
        box = screen.wait_message_box(window)
        screen.keys(box.id, "Return")
        screen.wait_closed(box)
        picture = poll(window, all_backs(window), "the backs of the mouse-started shuffle")
        window.request_close()
        program.require_clean_exit(5, "on close")
    return picture


def body(args):
    model.use_language(args.language)
    with desktop(args) as place:
        with launch(args, place, scale=args.scale, language=args.language) as g:
            screen, window, program = g.screen, g.window, g.program
            keys = Keys(screen, window, program)
            at_rest = idle_untouched_by_keys(screen, window, keys)
            screen.screenshot("idle-after-keys")
            choose_fast_speed(keys, program)
            require(window.grab().data == at_rest.data,
                    "the idle window changed after choosing by keys")
            keyboard_shuffle, guessed = play_series(screen, window, program, keys)
            check_trace(program, guessed)
            window.request_close()
            program.require_clean_exit(5, "on close")
        reference = mouse_shuffle(args, place)
        require(keyboard_shuffle.data == reference.data,
                "the shuffle of a play started by keys differs from one started by mouse")


def extra(parser):
    parser.add_argument("--scale", type=float, default=1.0, help="QT_SCALE_FACTOR")
    parser.add_argument("--language", choices=sorted(LANGUAGES), default="ja",
                        help="the player's language")


if __name__ == "__main__":
    run_test(body, arguments(extra))
