#!/usr/bin/env python3
"""Clicks and keys while a chain runs do nothing and are not kept for later:
during the deal, under the memorise message, during the shuffle and in the
pause before the next play, the test clicks every place, the menu entries
and the window, and presses the digits, Space, Return, F2, F10 and Alt.
Then the trace of the play must be exactly the play's own, no menu may be
open, and once the guess is awaited nothing may follow the prompt (no
guess kept from the shuffle)."""

from program import MEMORISE_TEXT, PLAY_OVER_TEXT
from series_player import SeriesPlayer
from trace_model import check_play, deal_lines
from webharness import arguments, game_page, log, require, require_no_errors, run_test

CARDS = 3
KEYS = ("1", "2", "3", "space", "Return", "Right", "Tab", "F2", "F10", "Down", "Return", "Alt",
        "Escape", "KP_2")


def storm(page, where, with_keys=True):
    """Every click and key a player might try; returns nothing, checks no
    menu opened."""
    for k in range(6):
        page.click(f"#Pic{k}")
    for entry in ("mnuSTART", "mnuGARA", "mnuKAZU", "mnuSPEED", "mnuHELP"):
        page.click(f"#{entry}")
    page.click("#Form1")
    if with_keys:
        page.keys(*KEYS)
    opened = page.eval("[...document.querySelectorAll('[role=menu]')]"
                       ".filter(m => m.checkVisibility()).map(m => m.id || m.outerHTML.slice(0, 60))")
    require(not opened, f"input {where} opened a menu: {opened}")


def body(args):
    with game_page(args) as (page, _):
        player = SeriesPlayer(page, "mouse", CARDS)
        player.choose("mnuSOKU", 2)
        start = player.start()
        page.wait_line("pause 200", start, 10)
        storm(page, "during the deal")
        memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
        page.wait_until("document.getElementById('message').open", "the memorise box")
        # The box is modal: clicks and keys other than its own do nothing.
        storm(page, "under the memorise message", with_keys=False)
        page.keys("1", "2", "F2", "F10", "Right")
        require(page.state()["message"] is not None, "a key closed the memorise box")
        require(page.lines()[memorise + 1:] == [], f"input under the box: {page.lines()[memorise:]}")
        player.answer(MEMORISE_TEXT, memorise)
        shuffle = page.wait_line("reseed", memorise, 10)
        while "prompt shown" not in page.lines()[shuffle:]:
            storm(page, "during the shuffle")
        prompt = page.wait_line("prompt shown", shuffle, 30)
        after = page.quiet_for(1.5)
        require(after == [], f"after the prompt, with no input since: {after}")
        tracker, _ = player.await_guess(start, 1)
        found = page.count()
        page.click(f"#Pic{tracker.target_position()}")
        player.answer("スゴイ！一発・発見！", found)
        over = player.answer(PLAY_OVER_TEXT, found)
        # The pause before the next play, then its deal.
        storm(page, "before the next play")
        second = page.wait_line("mnuSTART disabled", over, 10)
        storm(page, "during the second deal")
        second_box = page.wait_line("message " + MEMORISE_TEXT, second, 30)
        lines = page.lines()
        faces = player.dealt(second)
        want = deal_lines(2, CARDS, 1, faces)
        require(lines[second:second_box + 1] == want,
                f"the second deal, with input during it: {lines[second:second_box + 1]}\n"
                f"expected: {want}")
        end, _ = check_play(lines, start, 1, CARDS, "fast", 0, [tracker.target_position()])
        require(end == second, f"lines between the plays: {lines[end:second]}")
        require_no_errors(page)
        log(f"{prompt - start} lines of the first play, none from the input")


if __name__ == "__main__":
    run_test(body, arguments())
