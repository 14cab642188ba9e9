#!/usr/bin/env python3
"""Clicks and keys while a chain runs do nothing and are not kept for later:
during the deal, under the memorise message, during the shuffle and in the
pause before the next play, the test clicks every place, the menu entries
and the window, and presses the digits, Space, Return, F2, F10 and Alt.
Then the trace of the play must be exactly the play's own, no menu may be
open, and once the guess is awaited nothing may follow the prompt (no
guess kept from the shuffle)."""

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import arguments, game_page, log, require, require_no_errors, run_test
from play_model import FIRST_TRY_FIND, MEMORISE_TEXT, PLAY_OVER_TEXT, check_deal, check_play
from series_player import SeriesPlayer

CARDS = 3
MOVES, MOVE_PAUSE = 6, 850  # three cards
KEYS = ("1", "2", "3", "space", "Return", "Right", "Tab", "F2", "F10", "Down", "Return", "Alt",
        "Escape", "KP_2")
DEAL_KEYS = tuple(k for k in KEYS if k not in ("Return", "space"))


def storm(page, where, keys=KEYS, until=None):
    """Every click and key a player might try, each only while until (a
    trace line) has not come; checks that no menu opened."""
    def still():
        return until is None or until not in page.lines()

    for selector in [f"#Pic{k}" for k in range(6)] + [
            f"#{e}" for e in ("mnuSTART", "mnuGARA", "mnuKAZU", "mnuSPEED", "mnuHELP")] + ["#Form1"]:
        if still():
            page.click(selector)
    for key in keys:
        if still():
            page.keys(key)
    opened = page.eval("[...document.querySelectorAll('[role=menu]')]"
                       ".filter(m => m.checkVisibility()).map(m => m.id || m.outerHTML.slice(0, 60))")
    require(not opened, f"input {where} opened a menu: {opened}")


def body(args):
    with game_page(args) as (page, _):
        player = SeriesPlayer(page, "mouse", CARDS)
        player.choose("mnuSOKU", 2)
        start = player.start()
        page.wait_line("pause 200", start, 10)
        # Not the memorise box's own keys: it may open meanwhile.
        storm(page, "during the deal", DEAL_KEYS)
        memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
        page.wait_until("document.getElementById('message').open", "the memorise box")
        # The box is modal: clicks and keys other than its own do nothing.
        storm(page, "under the memorise message", keys=())
        page.keys("1", "2", "F2", "F10", "Right")
        require(page.state()["message"] is not None, "a key closed the memorise box")
        require(page.lines()[memorise + 1:] == [], f"input under the box: {page.lines()[memorise:]}")
        player.answer(MEMORISE_TEXT, memorise)
        shuffle = page.wait_line("reseed", memorise, 10)
        # Up to the start of the last move: at least 1.5 s before the guess
        # is awaited, in which the last storm ends.
        last_move = lambda: page.lines()[shuffle:].count(f"pause {MOVE_PAUSE}") >= MOVES
        while not last_move():
            storm(page, "during the shuffle", until="prompt shown")
        require("prompt shown" not in page.lines()[shuffle:],
                "the storm of input ran into the guess")
        prompt = page.wait_line("prompt shown", shuffle, 30)
        after = page.quiet_for(1.5)
        require(after == [], f"after the prompt, with no input since: {after}")
        chance, _ = player.await_guess(start, 1)
        found = page.count()
        page.click(f"#Pic{chance.target_place()}")
        player.answer(FIRST_TRY_FIND, found)
        over = player.answer(PLAY_OVER_TEXT, found)
        # The pause before the next play, then its deal.
        storm(page, "before the next play")
        second = page.wait_line("mnuSTART disabled", over, 10)
        storm(page, "during the second deal", DEAL_KEYS)
        second_box = page.wait_line("message " + MEMORISE_TEXT, second, 30)
        lines = page.lines()
        check_deal(lines[:second_box + 1], second, 2, CARDS, 1)
        end, _ = check_play(lines, start, 1, CARDS, "fast", 0, [chance.target_place()])
        require(end == second, f"lines between the plays: {lines[end:second]}")
        require_no_errors(page)
        log(f"{prompt - start} lines of the first play, none from the input")


if __name__ == "__main__":
    run_test(body, arguments())
