#!/usr/bin/env python3
"""Leaving at one kind of moment of the game, by a close request (as a
window manager sends it when the player clicks the close box) or by a click
on the exit command, the one input the window takes while the game
animates. The program must end with status 0 without waiting out the
play, and leave no window and no process behind. Its trace from the request
on must hold nothing of the play: a close request runs the unload once (one
stop of the sound, one close of the window); the exit command runs those
two steps and then, as the window closes, the unload. How fast it ends is
the benchmarks' figure (bench/run.sh, the close at the shuffle)."""

import re
import time

from harness import arguments, log, require, run_test
from linux_game import game
from play_model import MEMORISE_TEXT, MISS
from screen import MENU_EXIT, MENU_SPEED

# Every chain of the play ends in a message box or a guess that awaits the
# player, so a close that waited for the play would never end; one that lets
# the chain go ends in a small fraction of this even on a loaded machine.
GONE_WITHIN = 10.0  # seconds from the request


def reach_deal_pause(player):
    start = player.start()
    player.program.wait_line("pause 200", start)


def reach_memorise_message(player):
    start = player.start()
    player.program.wait_line("message " + MEMORISE_TEXT, start)
    player.screen.wait_message_box(player.window)


def reach_shuffle(player):
    start = player.start()
    message = player.program.wait_line("message " + MEMORISE_TEXT, start)
    player.answer_box()
    # Turning down ends with the last back; the first empty place after it
    # is the first step of a blink.
    player.program.wait_line(re.compile(r"^Pic[1-5] P06$"), message)


def reach_guess(player):
    # The prompt's line comes as the game begins to await the guess.
    player.to_prompt(player.start())


def reach_miss_message(player):
    place, prompt = player.to_prompt(player.start())
    player.window.click_place(1 if place != 1 else 2)
    player.program.wait_line("message " + MISS, prompt, timeout=10)
    player.screen.wait_message_box(player.window)


def reach_rating_message(player):
    player.play_series_to_rating()


MOMENTS = {
    "deal-pause": reach_deal_pause,
    "memorise-message": reach_memorise_message,
    "shuffle": reach_shuffle,
    "guess-awaited": reach_guess,
    "miss-message": reach_miss_message,
    "rating-message": reach_rating_message,
}


# How the player leaves, and the trace it must leave from then on.
WAYS = {
    "close-request": ["stop sound", "close window"],
    "exit-command": ["stop sound", "close window", "stop sound", "close window"],
}


def leave(player, way):
    if way == "close-request":
        player.window.request_close()
    else:
        player.window.click_menu(MENU_EXIT, player.centres)


def check_trace_from(program, mark, way):
    lines = program.lines()
    first_stop = next((i for i, text in enumerate(lines) if text == "stop sound"), len(lines))
    require(first_stop >= mark, f"the sound was stopped at line {first_stop}, before the "
            f"request (line {mark})")
    # The game may finish the step it was in before the request reaches it
    # (a pause that was just ending); from the first stop on, only the
    # leaving steps may follow, once.
    went_on = lines[mark:first_stop]
    require(len(went_on) <= 4, f"the game went on for {went_on} after the {way}")
    require(lines[first_stop:] == WAYS[way],
            f"the trace from the {way} on: {lines[mark:]}, expected {WAYS[way]}")


def body(args):
    # A sanitized build's leak check at exit takes longer than the program
    # may; the other tests check for leaks.
    with game(args, leak_check=False) as g:
        screen, program, player = g.screen, g.program, g.player()
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        MOMENTS[args.moment](player)
        screen.screenshot(f"before-{args.way}-{args.moment}")
        mark = program.count()
        requested = time.monotonic()
        leave(player, args.way)
        status = program.wait_exit(GONE_WITHIN)
        took = time.monotonic() - requested
        log(f"{args.way} at {args.moment}: status {status} after {took * 1000:.0f} ms")
        require(status is not None,
                f"still running {GONE_WITHIN:.0f} s after the {args.way}: the close waits "
                f"for the play")
        require(status == 0, f"status {status} after the {args.way}")
        program.finish()
        check_trace_from(program, mark, args.way)
        left = program.session_members()
        require(not left, f"processes left behind: {left}")
        require(not screen.windows(), f"windows left on the screen: {screen.windows()}")


def extra(parser):
    parser.add_argument("--moment", required=True, choices=sorted(MOMENTS))
    parser.add_argument("--way", default="close-request", choices=sorted(WAYS))


if __name__ == "__main__":
    run_test(body, arguments(extra))
