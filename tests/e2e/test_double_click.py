#!/usr/bin/env python3
"""Double clicks as a player makes them, through the X server
(xdotool click --repeat 2), on the Linux program under openbox:

- A double click on a wrong place guesses once: one ハズレ！ box, and the
  place is tried once.
- A double click on the OK of the later find's box, which the box of too
  many tries follows at once in the same spot, answers the first box only:
  the second click never answers the box that the first opened, wherever
  it lands. The second box then takes Return.

Nothing that the second click could have done shows as an event, so the
test looks for it for longer than the game's next pause and box take."""

import os
import tempfile
import time

from desktops import Openbox
from harness import XServer, arguments, copy_program, log, require, run_test
from managed import ManagedScreen
from player import Player
from play_model import LATER_FIND, MISS, PLAY_OVER_TEXT, TOO_MANY_TRIES
from program import Program
from screen import MENU_SPEED, ok_button_centre

CARDS = 3  # two wrong guesses are the last allowed
GAP_MS = 60  # between the clicks of a double click: quick, as a hand makes them
QUIET = 1.5  # seconds: longer than the pause (300 ms) before the next box
READ = 0.3  # seconds a player takes to see a new box before clicking it


def double_click(screen, window_id, x, y):
    screen.xdotool("mousemove", "--window", window_id, x, y,
                   "click", "--repeat", 2, "--delay", GAP_MS, 1)


def require_quiet(program, since, what):
    """Nothing but the open box showing comes after line since."""
    time.sleep(QUIET)
    after = [t for t in program.lines()[since + 1:] if t != "box shown"]
    require(after == [], f"{what}: {after}")


def body(args):
    with XServer() as server, Openbox(server.display, args.artefacts), \
            tempfile.TemporaryDirectory() as scratch:
        executable = copy_program(args.bin, os.path.join(scratch, "game"))
        screen = ManagedScreen(args.xprobe, server.display, args.artefacts)
        with Program(executable, server.display, args.artefacts) as program:
            window = screen.main_window(1)
            player = Player(screen, window, program)
            player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
            start = player.start()
            target, mark = player.to_prompt(start)

            for wrong in (k for k in range(1, CARDS + 1) if k != target):
                double_click(screen, window.id, *window.place_centre(wrong))
                miss = program.wait_line("message " + MISS, mark, timeout=10)
                player.answer_box()
                mark = program.wait_line("wait over", miss, timeout=10)
                require_quiet(program, mark, f"a double click on Pic{wrong} went on after its "
                                             "ハズレ！ box")
                require(program.lines()[start:].count("message " + MISS) ==
                        sum(1 for k in range(1, wrong + 1) if k != target),
                        f"a double click on Pic{wrong} guessed twice")

            window.click_place(target)
            found = program.wait_line("message " + LATER_FIND, mark, timeout=10)
            box = screen.wait_message_box(window)
            time.sleep(READ)  # the player sees the box before clicking it
            x, y = ok_button_centre(screen.wait_drawn(box), box)
            double_click(screen, box.id, x, y)
            warned = program.wait_line("message " + TOO_MANY_TRIES, found, timeout=10)
            require_quiet(program, warned, "the second click of a double click answered "
                                           f"{TOO_MANY_TRIES!r}")
            log(f"a double click {GAP_MS} ms apart answered {LATER_FIND!r} only")
            player.answer_box()
            program.wait_line("message " + PLAY_OVER_TEXT, warned, timeout=10)
            player.answer_box()
            window.request_close()
            program.require_clean_exit(5, "on close")


if __name__ == "__main__":
    run_test(body, arguments())
