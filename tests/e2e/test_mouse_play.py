#!/usr/bin/env python3
"""One play driven by mouse clicks alone, judged by what the screen shows:
faces during the deal, the memorise message over the faces, the backs
after OK, a place gone empty during a blink, the target with its prompt,
then clicks on the table, left to right, until the card that bears the
target's face. The screenshots stay in the artefacts folder.

The trace log is a second witness: the place where the screen showed the
find must be the one that the game's own record of the cards gives, and the
play's whole trace must be the one the rules give for the clicks made.
With --language en the play is in English, its trace read by the model in
English."""

import time

from harness import Failure, arguments, log, require, run_test
from linux_game import game
import play_model as model
from play_model import check_play, target_place
from program import LANGUAGES
from screen import (COUNTER_GREEN, HITS_RECT, MENU_EXIT, MENU_START, PLAYS_RECT, PROMPT_RECT,
                    READ, WHITE, ok_button_centre, poll)

CARDS = 3  # the default card count



def darkest(picture, centre, half_width, height):
    x, y = centre
    pixels = picture.area(max(0, x - half_width), 2, 2 * half_width, height - 4)
    return min(sum(p) for p in pixels)


def click_ok(screen, window):
    """Closes the open message box with a click on its button; returns the
    box that was open."""
    box = screen.wait_message_box(window, aside=True)
    x, y = ok_button_centre(screen.wait_drawn(box), box)
    time.sleep(READ)  # the player sees the box before clicking it
    screen.click(box.id, x, y)
    screen.wait_closed(box)
    return box


def counter_shown(window, picture, rect):
    return picture.share(window.rect(*rect), COUNTER_GREEN, 60) > 0.01


def deal_and_memorise(screen, window, centres):
    window.click_menu(MENU_START, centres)
    picture = poll(window, lambda p: window.look(p, 1) == "number", "the first face of the deal")
    screen.screenshot("deal-first-face")
    looks = window.looks(picture)
    require(looks[4] == looks[5] == "empty-table",
            f"places beyond the card count during the deal: {looks[4]}, {looks[5]}")
    require(looks[0] == "empty-target", f"the target place during the deal: {looks[0]}")
    # One card at a time, 200 ms apart: the third is not up with the first.
    require(looks[3] == "empty-table", f"Pic3 showed {looks[3]} together with the first face")

    screen.wait_drawn(screen.wait_message_box(window, aside=True))
    want = {0: "empty-target", **{k: "number" if k <= CARDS else "empty-table" for k in range(1, 6)}}
    picture = poll(window, lambda p: window.looks(p) == want, f"{want} under the memorise message",
                   timeout=5)
    screen.screenshot("memorise-message")
    require(counter_shown(window, picture, HITS_RECT) and counter_shown(window, picture, PLAYS_RECT),
            "the counters L1 and L2 are blank during the first play")
    # The start command is greyed out, the exit command is not.
    menu_height = window.menu_height
    start_ink = darkest(picture, centres[MENU_START], 12, menu_height)
    exit_ink = darkest(picture, centres[MENU_EXIT], 12, menu_height)
    require(start_ink > exit_ink + 100,
            f"the start command does not look disabled (darkest {start_ink} vs {exit_ink})")
    click_ok(screen, window)


def watch_shuffle(screen, window):
    def all_backs(p):
        return all(window.look(p, k) == "back" for k in range(1, CARDS + 1))

    picture = poll(window, all_backs, "the cards turned face down", timeout=5)
    screen.screenshot("backs")
    looks = window.looks(picture)
    require(looks[4] == looks[5] == "empty-table", f"beyond the card count: {looks}")

    def blinking(p):
        return any(window.look(p, k) == "empty-table" for k in range(1, CARDS + 1))

    picture = poll(window, blinking, "a place gone empty in a blink", timeout=10)
    screen.screenshot("blink")
    looks = window.looks(picture)
    empty = [k for k in range(1, CARDS + 1) if looks[k] == "empty-table"]
    backs = [k for k in range(1, CARDS + 1) if looks[k] == "back"]
    require(1 <= len(empty) <= 2 and len(empty) + len(backs) == CARDS,
            f"during a blink only backs and one or two empty places may show: {looks}")


def prompt_shown(window, picture):
    return picture.share(window.rect(*PROMPT_RECT), WHITE, 60) > 0.03


def wait_target(screen, window):
    def target_up(p):
        return window.look(p, 0) == "number" and prompt_shown(window, p)

    picture = poll(window, target_up, "the target with its prompt", timeout=30)
    screen.screenshot("target-and-prompt")
    looks = window.looks(picture)
    require(all(looks[k] == "back" for k in range(1, CARDS + 1)),
            f"the table while the guess is awaited: {looks}")
    return picture


def guess_until_find(screen, window, target_picture):
    """Clicks Pic1, Pic2, ... until the revealed face is the target's; returns
    the place of the find."""
    target_face = target_picture.crop_bytes(window.place_inner(0))
    for k in range(1, CARDS + 1):
        window.click_place(k)
        box = screen.wait_message_box(window, aside=True)
        picture = poll(window, lambda p, k=k: window.look(p, k) == "number",
                       f"the face of Pic{k} after the click", timeout=5)
        face = picture.crop_bytes(window.place_inner(k))
        if face == target_face:
            screen.wait_drawn(box)
            screen.screenshot(f"find-at-Pic{k}")
            click_ok(screen, window)
            return k
        screen.screenshot(f"miss-at-Pic{k}")
        click_ok(screen, window)
        require(window.look(window.grab(), k) == "number",
                f"Pic{k} did not keep its face after the miss")
    raise Failure("no place in play bore the target's face")


def check_reveal(screen, window, found_at):
    if found_at == CARDS:
        click_ok(screen, window)  # the warning of a find at the last possible click
    screen.wait_drawn(screen.wait_message_box(window, aside=True))  # the end of the play
    picture = poll(window, lambda p: all(window.look(p, k) == "number" for k in range(1, CARDS + 1)),
                   "the table revealed at the end of the play", timeout=5)
    screen.screenshot("play-over")
    faces = {picture.crop_bytes(window.place_inner(k)) for k in range(1, CARDS + 1)}
    require(len(faces) == CARDS, "two places show the same face")
    # L2 shows 1; L1 shows the same digit only after a find at the first click.
    hits = picture.crop_bytes(window.rect(*HITS_RECT))
    plays = picture.crop_bytes(window.rect(*PLAYS_RECT))
    require((hits == plays) == (found_at == 1),
            f"after a find at click {found_at}, L1 {'equals' if hits == plays else 'differs from'}"
            " L2 (which shows 1)")


def check_trace(program, found_at):
    """The play's trace up to its play-over message, for clicks on Pic1 to
    the find, the speed left at its default (slow)."""
    lines = program.lines()
    start = lines.index("mnuSTART disabled")
    expected = target_place(lines[start:lines.index("prompt shown", start) + 1])
    require(found_at == expected,
            f"the screen showed the find at Pic{found_at}, the game's cards put it at Pic{expected}")
    check_play(lines, start, 1, CARDS, "slow", 0, list(range(1, found_at + 1)),
               through="message " + model.PLAY_OVER_TEXT)


def body(args):
    model.use_language(args.language)
    with game(args, scale=args.scale, language=args.language) as g:
        screen, window = g.screen, g.window
        centres = window.menu_entry_centres()
        deal_and_memorise(screen, window, centres)
        watch_shuffle(screen, window)
        target = wait_target(screen, window)
        found_at = guess_until_find(screen, window, target)
        log(f"found at Pic{found_at}")
        check_reveal(screen, window, found_at)
        check_trace(g.program, found_at)
        window.request_close()
        g.program.require_clean_exit(5, "on close")


def extra(parser):
    parser.add_argument("--scale", type=float, default=1.0, help="QT_SCALE_FACTOR")
    parser.add_argument("--language", choices=sorted(LANGUAGES), default="ja",
                        help="the player's language")


if __name__ == "__main__":
    run_test(body, arguments(extra))
