#!/usr/bin/env python3
"""The Windows program's announcements to the screen reader during a play of
five cards at the fast speed, under Wine: every card dealt face up, every
exchange by its two places as its first place blinks, the target, as the
trace records them, and nothing else; the play goes on at its pace while
they are raised in the game's own process. Wine has no UI Automation
notifications (UiaRaiseNotificationEvent), so this runs the live region's
way; whether Narrator or NVDA speak either is for a real Windows to show."""

from announcements import check_trace
from harness import log
from program import MEMORISE_TEXT
from screen import MENU_CARDS, MENU_SPEED
from wine_game import arguments, game, run

CARDS, MOVES = 5, 9


def body(args):
    with game(args) as g:
        player = g.player()
        player.choose(MENU_CARDS, 2, "mnuMAI(2) checked")
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")
        start = player.start()
        g.program.wait_line("message " + MEMORISE_TEXT, start, timeout=15)
        player.to_prompt(start)
        trace = g.program.full_trace()
        player.window.request_close()
        g.program.require_clean_exit(15, "on close")
    first = max(i for i, line in enumerate(trace) if line.text == "mnuSTART disabled")
    prompt = next(i for i in range(first, len(trace)) if trace[i].text == "prompt shown")
    told = check_trace([line.text for line in trace[first:prompt + 1]], CARDS, MOVES)
    log(f"{len(told)} announcements:", *told)


if __name__ == "__main__":
    run(body, arguments())
