#!/usr/bin/env python3
"""Leaving the Windows program under Wine at one kind of moment of a play,
at the moments the Linux program's close test uses, by the close box (the
request openbox sends when the player clicks it) or by 終了 on the menu
bar: the program ends with status 0, its trace from the request on holds
nothing of the play but the leaving steps, and no window and no process of
the game stays.

Mid-shuffle, the rest of the shuffle would still run for more than eight
seconds (three cards, fast): a program that waits for its chain to end
before it leaves takes that long, one that leaves at once does not."""

import time

from harness import log, require
from screen import MENU_SPEED
from test_close import MOMENTS, WAYS, check_trace_from, leave
from wine_game import arguments, game, run

# Three cards, fast: from the first blink on, five more moves of 850 + 3 ×
# 200 ms, the rest of the first, and the 900 ms before the target.
SHUFFLE_LEFT = 5 * (850 + 3 * 200) + 2 * 200 + 900
EXIT_TIMEOUT = 15  # a program that does not leave at all


def body(args):
    with game(args, openbox=True) as g:
        player = g.player()
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        MOMENTS[args.moment](player)
        g.hands.screenshot(f"before-{args.way}-{args.moment}")
        mark = g.program.count()
        requested = time.monotonic()
        leave(player, args.way)
        status = g.program.wait_exit(EXIT_TIMEOUT)
        took = time.monotonic() - requested
        log(f"{args.way} at {args.moment}: status {status} after {took * 1000:.0f} ms")
        require(status == 0, f"status {status} after the {args.way}")
        if args.moment == "shuffle":
            require(took * 1000 < SHUFFLE_LEFT,
                    f"the program took {took:.1f} s to end: it waited for the shuffle")
        g.program.finish()
        check_trace_from(g.program, mark, args.way)
        games = [command for _, command in g.session.windows_processes()
                 if "porukamin.exe" in command.lower()]
        require(not games, f"game processes left behind: {games}")
        left = g.probe.snapshot()
        require(not left.windows(), f"windows left on the screen: {left.windows()}")


def extra(parser):
    parser.add_argument("--moment", required=True, choices=sorted(MOMENTS))
    parser.add_argument("--way", default="close-request", choices=sorted(WAYS))


if __name__ == "__main__":
    run(body, arguments(extra))
