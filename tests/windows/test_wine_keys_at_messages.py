#!/usr/bin/env python3
"""Keys at the moments a player meets them in the Windows program under
Wine, one case per run (three cards, fast):

- f2-at-guess: F2 while a guess is awaited deals nothing, neither at the
  prompt nor right after the version box was answered: the guess that
  follows is the first play's, ﾌﾟﾚｲ回数 still reads 1, and the trace
  holds no start of a play between the prompt and the guess.
- held-return (under openbox, which hands the focus to each new box): the
  player finds the target at the first click and holds Return for four
  seconds (the keyboard's auto-repeat meanwhile). That answers
  スゴイ！一発・発見！ only: １プレイ終了 opens while the key is still held and
  stays open; a fresh press of Return answers it, and the memorise message
  of the next play then waits for its own answer."""

import time

from harness import require
from play_model import FIRST_TRY_FIND, MEMORISE_TEXT, PLAY_OVER_TEXT, WAIT_OVER, check_play
from screen import MENU_HELP, MENU_SPEED
from wine_game import arguments, game, run

CARDS = 3
FIND_LINE = "message " + FIRST_TRY_FIND
HOLD_SECONDS = 4


def start_play(g, player):
    """Fast speed, then F2: returns the index of the play's first line."""
    player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")
    mark = g.program.count()
    g.hands.keys(player.window.id, "F2")
    return g.program.wait_line("mnuSTART disabled", mark, timeout=10)


def f2_at_guess(g, player):
    start = start_play(g, player)
    place, prompt = player.to_prompt(start)
    g.hands.keys(player.window.id, "F2")
    mark = g.program.count()
    player.choose(MENU_HELP, 1, lambda t: t.startswith("message "))
    version = g.program.wait_line(lambda t: t.startswith("message "), mark)
    g.hands.keys(player.window.id, "F2")
    g.hands.keys(player.window.id, str(place))
    find = g.program.wait_line(lambda t: t.startswith("message "), version + 1, timeout=10)
    lines = g.program.lines()
    between = [t for t in lines[prompt + 1:find] if t != WAIT_OVER]
    # The version box, then the guess: its cue, the card turned, the find's cue.
    require(len(between) == 4 and between[0] == lines[version] and between[1] == "cue k00.wav"
            and between[2].startswith(f"Pic{place} ") and between[3] == "cue k01.wav",
            f"between the prompt and the guess the game did {between}: F2 counted")
    require(lines[find] == FIND_LINE, f"the guess at the target gave {lines[find]!r}")
    plays = g.probe.snapshot().game().text("kPlaysCounter")
    require(plays == "1", f"ﾌﾟﾚｲ回数 reads {plays!r} after F2 at the guess")
    g.hands.screenshot("f2-at-guess")


def open_box(g, text):
    """The open message box, once it shows text."""
    wanted = text.replace("\n", "\r\n")
    return g.probe.wait(lambda s: next((b for b in s.boxes() if b.text() == wanted), None),
                        f"the box {text!r}", timeout=10)


def held_return(g, player):
    start = start_play(g, player)
    place, prompt = player.to_prompt(start)
    player.window.click_place(place)
    find = g.program.wait_line(FIND_LINE, prompt, timeout=10)
    box = open_box(g, FIRST_TRY_FIND)
    g.hands.xdotool("windowfocus", "--sync", box.id)
    g.hands.xdotool("keydown", "Return")
    time.sleep(HOLD_SECONDS)  # the player's finger on the key
    g.hands.xdotool("keyup", "Return")

    over = g.program.wait_line("message " + PLAY_OVER_TEXT, find, timeout=10)
    lines = g.program.lines()
    require(lines[over + 1:] == [],
            f"the held Return went on past {PLAY_OVER_TEXT!r}: {lines[over + 1:]}")
    # The find's message and the pause after it ended, nothing more.
    check_play(lines, start, 1, CARDS, "fast", 0, [place], faces="numbers",
               through="message " + PLAY_OVER_TEXT)
    box = open_box(g, PLAY_OVER_TEXT)
    g.hands.screenshot("play-over-after-held-return")

    g.hands.keys(box.id, "Return")
    memorise = g.program.wait_line("message " + MEMORISE_TEXT, over, timeout=15)
    open_box(g, MEMORISE_TEXT)
    lines = g.program.lines()
    require(lines[over + 1] == WAIT_OVER and WAIT_OVER not in lines[memorise:],
            f"from the play's end on: {lines[over:]}")


CASES = {"f2-at-guess": f2_at_guess, "held-return": held_return}


def body(args):
    with game(args, openbox=args.case == "held-return") as g:
        player = g.player()
        CASES[args.case](g, player)
        player.window.request_close()
        g.program.require_clean_exit(15, "on close")


def extra(parser):
    parser.add_argument("--case", required=True, choices=sorted(CASES))


if __name__ == "__main__":
    run(body, arguments(extra))
