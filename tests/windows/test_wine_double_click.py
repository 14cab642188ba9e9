#!/usr/bin/env python3
"""Double clicks as a player makes them, through the X server
(xdotool click --repeat 2), on the Windows program under Wine and openbox:

- A double click on a wrong place guesses once: one ハズレ！ box, and the
  place is tried once.
- A double click on the OK of the later find's box, which the box of too
  many tries follows at once, answers the first box only: the second click
  never answers the box that the first opened, wherever it lands. The
  second box then takes Return.

Nothing that the second click could have done shows as an event, so the
test looks for it for longer than the game's next pause and box take."""

import time

from harness import log, require
from play_model import LATER_FIND, MISS, PLAY_OVER_TEXT, TOO_MANY_TRIES
from screen import MENU_SPEED
from win_screen import place_id
from wine_game import arguments, game, run

CARDS = 3  # two wrong guesses are the last allowed
GAP_MS = 60  # between the clicks of a double click: quick, as a hand makes them
QUIET = 1.5  # seconds: longer than the pause (300 ms) before the next box
READ = 0.3  # seconds a player takes to see a new box before clicking it


def double_click(g, x, y):
    g.hands.xdotool("mousemove", "--sync", x, y, "click", "--repeat", 2, "--delay", GAP_MS, 1)


def ok_centre(box):
    """The screen point at the middle of the box's OK button."""
    left, top, right, bottom = box.buttons()[0]["rect"]
    x, y = box.data["client"][0], box.data["client"][1]
    return x + (left + right) // 2, y + (top + bottom) // 2


def require_quiet(program, since, what):
    """Nothing comes after line since."""
    time.sleep(QUIET)
    after = program.lines()[since + 1:]
    require(after == [], f"{what}: {after}")


def body(args):
    with game(args, openbox=True) as g:
        player = g.player()
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        start = player.start()
        target, mark = player.to_prompt(start)

        misses = 0
        for wrong in (k for k in range(1, CARDS + 1) if k != target):
            double_click(g, *player.window.look().centre_of(place_id(wrong)))
            miss = g.program.wait_line("message " + MISS, mark, timeout=10)
            player.answer_box()
            mark = g.program.wait_line("wait over", miss, timeout=10)
            misses += 1
            require_quiet(g.program, mark, f"a double click on Pic{wrong} went on after its "
                                           "ハズレ！ box")
            require(g.program.lines()[start:].count("message " + MISS) == misses,
                    f"a double click on Pic{wrong} guessed twice")

        player.window.click_place(target)
        found = g.program.wait_line("message " + LATER_FIND, mark, timeout=10)
        box = player.screen.wait_message_box(player.window)
        time.sleep(READ)  # the player sees the box before clicking it
        double_click(g, *ok_centre(box))
        warned = g.program.wait_line("message " + TOO_MANY_TRIES, found, timeout=10)
        require_quiet(g.program, warned, "the second click of a double click answered "
                                         f"{TOO_MANY_TRIES!r}")
        log(f"a double click {GAP_MS} ms apart answered {LATER_FIND!r} only")
        player.answer_box()
        g.program.wait_line("message " + PLAY_OVER_TEXT, warned, timeout=10)
        player.answer_box()
        player.window.request_close()
        g.program.require_clean_exit(15, "on close")


if __name__ == "__main__":
    run(body, arguments())
