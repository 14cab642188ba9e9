#!/usr/bin/env python3
"""The rhythm of one whole play in the real window, five cards at the fast
speed: the time from each pause line of the trace to the next one (or to
the message or prompt that ends the run of pauses) is the pause. Gaps that
span a message box are the player's time and are left out.

The figures are printed; the checks bound only what shows a fault: every
pause of the play is there, in its order (the whole trace of the play is
the one the rules give), and no gap is shorter than its pause. How far the gaps run over is the benchmarks' figure (bench/run.sh,
the play animation against the sum of its pauses)."""

import re

from harness import arguments, log, require, run_test
from linux_game import game
from play_model import PLAY_OVER_TEXT, check_play, pauses_of_play
from screen import MENU_CARDS, MENU_SPEED

# Timestamps are logged in whole milliseconds: a gap may read 1 ms short.
ROUNDING = 0.001
_PAUSE = re.compile(r"^pause (\d+)$")


def pause_gaps(trace):
    """(pause in ms, measured gap in s) for every pause of the trace whose
    wait ended without a message in between."""
    gaps = []
    for index, line in enumerate(trace):
        match = _PAUSE.match(line.text)
        if not match or index + 1 == len(trace):
            continue
        following = trace[index + 1:]
        end = next((later for later in following
                    if _PAUSE.match(later.text) or later.text.startswith("message ")
                    or later.text == "prompt shown"), None)
        if end is None:
            continue
        between = trace[index + 1:trace.index(end)]
        if any(later.text.startswith("message ") for later in between):
            continue
        gaps.append((int(match.group(1)), stamp(end) - stamp(line)))
    return gaps


def stamp(line):
    return line.program_at if line.program_at is not None else line.read_at


def body(args):
    with game(args) as g:
        program, player = g.program, g.player()
        player.choose(MENU_CARDS, 2, "mnuMAI(2) checked")  # five cards
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        start = player.start()
        place, prompt = player.to_prompt(start)
        player.find_at_first_click(place, prompt)
        end = program.wait_line("message " + PLAY_OVER_TEXT, prompt, timeout=10)
        lines = program.lines()
        trace = program.trace()[start:end + 1]
        g.window.request_close()
        program.wait_exit(5)
    check_play(lines, start, 1, 5, "fast", 0, [place], through="message " + PLAY_OVER_TEXT)

    source = "program's own timestamps" if all(l.program_at is not None for l in trace) \
        else "the times the lines were read"
    gaps = pause_gaps(trace)
    log(f"{len(gaps)} pauses timed by the {source}:")
    for ms, gap in gaps:
        log(f"  pause {ms:4d} ms: gap {gap * 1000:7.1f} ms ({gap * 1000 - ms:+5.1f})")
    wanted = sum(ms for ms, _ in gaps) / 1000
    measured = sum(gap for _, gap in gaps)
    log(f"total: pauses {wanted * 1000:.0f} ms, gaps {measured * 1000:.0f} ms "
        f"({(measured / wanted - 1) * 100:+.2f} %)")

    expected = pauses_of_play(5, "fast")
    require([ms for ms, _ in gaps] == expected,
            f"the pauses of the play were {[ms for ms, _ in gaps]}, expected {expected}")
    short = [(ms, round(gap * 1000, 1)) for ms, gap in gaps if gap < ms / 1000 - ROUNDING]
    require(not short, f"gaps shorter than their pause: {short}")


if __name__ == "__main__":
    run_test(body, arguments())
