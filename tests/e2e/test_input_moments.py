#!/usr/bin/env python3
"""The player's input at the moments the rules shut it out, as a player
meets them under openbox:

- F2 while a guess is awaited deals nothing: the guess that follows is the
  same play's, and the start command stays disabled;
- Return held down for four seconds after a find (the keyboard's
  auto-repeat) answers the find message only: the message of the play's
  end, which opens while the key is still down, waits for a press of its
  own, and so the next play's memorise message is never reached by it.

The first play's whole trace is then the one the rules give for its one
guess: neither input added anything to it."""

import time

from harness import arguments, log, require, run_test
from linux_game import game
from play_model import FIRST_TRY_FIND, MEMORISE_TEXT, PLAY_OVER_TEXT, check_play
from screen import MENU_SPEED

CARDS = 3  # the default card count
HELD_SECONDS = 4


def f2_at_the_guess(player, place, prompt):
    """F2, then the guess: the game took the guess in the same play."""
    screen, window, program = player.screen, player.window, player.program
    screen.keys(window.id, "F2", "F2")
    window.click_place(place)
    find = program.wait_line("message " + FIRST_TRY_FIND, prompt, timeout=10)
    between = program.lines()[prompt:find]
    require("L2 2" not in between and "mnuSTART disabled" not in between,
            f"F2 at the guess dealt a new play: {between}")
    return find


def held_return_after_the_find(player, find):
    """Holds Return on the find message; returns the index of the line that
    tells the end-of-play message was answered."""
    screen, window, program = player.screen, player.window, player.program
    box = screen.wait_message_box(window)
    screen.xdotool("windowfocus", "--sync", box.id)
    screen.xdotool("keydown", "Return")
    over = program.wait_line("message " + PLAY_OVER_TEXT, find, timeout=10)
    time.sleep(HELD_SECONDS)  # the player keeps the key down
    screen.xdotool("keyup", "Return")
    released = time.monotonic()
    require(program.lines()[find + 1:over].count("wait over") >= 1,
            "the held Return did not answer the find message")
    require("wait over" not in program.lines()[over + 1:],
            "a repeat of the held Return answered the end-of-play message")
    # A fresh press now: it is the one that answers the end-of-play message.
    box = screen.wait_message_box(window)
    screen.keys(box.id, "Return")
    answered = program.wait_line("wait over", over + 1, timeout=10)
    trace = program.trace()
    log(f"end-of-play message answered {trace[answered].read_at - released:+.3f} s "
        "after the key came up")
    require(trace[answered].read_at > released,
            "a repeat of the held Return answered the end-of-play message")
    return answered


def body(args):
    with game(args, wm="openbox", scale=args.scale) as g:
        program = g.program
        player = g.player()
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        start = player.start()
        place, prompt = player.to_prompt(start)
        find = f2_at_the_guess(player, place, prompt)
        answered = held_return_after_the_find(player, find)
        memorise = program.wait_line("message " + MEMORISE_TEXT, answered, timeout=15)
        require(program.lines()[answered:memorise].count("L2 2") == 1,
                "the second play did not start from the end of the first")
        end, _ = check_play(program.lines(), start, 1, CARDS, "fast", 0, [place])
        second = program.lines().index("mnuSTART disabled", start + 1)
        require(end == second, f"lines between the plays: {program.lines()[end:second]}")
        player.answer_box()
        g.window.request_close()
        program.require_clean_exit(5, "on close")


def extra(parser):
    parser.add_argument("--scale", type=float, default=1)


if __name__ == "__main__":
    run_test(body, arguments(extra))
