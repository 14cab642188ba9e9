"""Double clicks as a player makes them, through the X server (xdotool
click --repeat 2), the same on the Linux program and under Wine:

- a double click on a wrong place guesses once: one ハズレ！ box, and the
  place is tried once;
- a double click on the OK of the later find's box, which the box of too
  many tries follows at once in the same spot, answers the first box only:
  the second click never answers the box that the first opened, wherever
  it lands. The second box then takes Return.

Nothing that the second click could have done shows as an event, so the
play looks for it for longer than the game's next pause and box take."""

import time

from harness import log, require
from play_model import LATER_FIND, MISS, PLAY_OVER_TEXT, TOO_MANY_TRIES
from screen import MENU_SPEED, READ

CARDS = 3  # two wrong guesses are the last allowed
GAP_MS = 60  # between the clicks of a double click: quick, as a hand makes them
QUIET = 1.5  # seconds: longer than the pause (300 ms) before the next box


def xdotool_double_click(*where):
    """The xdotool arguments of a double click at where (a window and a point
    in it, or a point on the screen)."""
    return ["mousemove", *where, "click", "--repeat", 2, "--delay", GAP_MS, 1]


def require_quiet(program, since, what):
    """Nothing but the open box showing comes after line since."""
    time.sleep(QUIET)
    after = [t for t in program.lines()[since + 1:] if t != "box shown"]
    require(after == [], f"{what}: {after}")


def play(player, program, on_place, on_box):
    """Plays the two wrong guesses by double clicks (on_place(place)), the
    find, and a double click on the later find's OK (on_box(box))."""
    player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
    start = player.start()
    target, mark = player.to_prompt(start)
    misses = 0
    for wrong in (k for k in range(1, CARDS + 1) if k != target):
        on_place(wrong)
        miss = program.wait_line("message " + MISS, mark, timeout=10)
        player.answer_box()
        mark = program.wait_line("wait over", miss, timeout=10)
        misses += 1
        require_quiet(program, mark, f"a double click on Pic{wrong} went on after its ハズレ！ box")
        require(program.lines()[start:].count("message " + MISS) == misses,
                f"a double click on Pic{wrong} guessed twice")

    player.window.click_place(target)
    found = program.wait_line("message " + LATER_FIND, mark, timeout=10)
    box = player.screen.wait_message_box(player.window)
    time.sleep(READ)  # the player sees the box before clicking it
    on_box(box)
    warned = program.wait_line("message " + TOO_MANY_TRIES, found, timeout=10)
    require_quiet(program, warned, "the second click of a double click answered "
                                   f"{TOO_MANY_TRIES!r}")
    log(f"a double click {GAP_MS} ms apart answered {LATER_FIND!r} only")
    player.answer_box()
    program.wait_line("message " + PLAY_OVER_TEXT, warned, timeout=10)
    player.answer_box()
