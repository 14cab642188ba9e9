#!/usr/bin/env python3
"""A play done partly in a hidden tab (another tab brought to the front,
the page frozen for a while as Chrome freezes background tabs, then
thawed, and brought back later): the play may slow down but never skips a
step. Hidden during the shuffle, and again while the guess is awaited,
when the guess is made by key in the hidden tab and must not be lost. The
trace of the play has every line of its rules, and no pause was cut
short."""

import time

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import arguments, game_page, log, require, require_no_errors, run_test
from play_model import FIRST_TRY_FIND, MEMORISE_TEXT, PLAY_OVER_TEXT, check_pauses, check_play
from series_player import SeriesPlayer

CARDS = 5
FROZEN = 1.0  # seconds


class Tabs:
    def __init__(self, page):
        self.page = page
        self.other, _ = page.browser.new_tab()
        page.browser.send("Target.activateTarget", {"targetId": page.target})

    def hide(self, freeze=True):
        self.page.browser.send("Target.activateTarget", {"targetId": self.other})
        self.page.wait_until("document.visibilityState === 'hidden'", "the tab hidden", 5)
        if freeze:
            self.page.send("Page.setWebLifecycleState", {"state": "frozen"})
            time.sleep(FROZEN)
            self.page.send("Page.setWebLifecycleState", {"state": "active"})

    def show(self):
        self.page.browser.send("Target.activateTarget", {"targetId": self.page.target})
        self.page.wait_until("document.visibilityState === 'visible'", "the tab shown", 5)


def body(args):
    with game_page(args) as (page, _):
        tabs = Tabs(page)
        player = SeriesPlayer(page, "keys", CARDS)
        player.choose("mnuMAI", 2)
        player.choose("mnuSOKU", 2)
        start = player.start()
        memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
        player.answer(MEMORISE_TEXT, memorise)
        shuffle = page.wait_line("reseed", memorise, 10)
        tabs.hide()
        hidden_at = page.count()
        # While hidden the play goes on, if slower: a few steps come.
        page.wait_line(lambda t: t.startswith("pause"), hidden_at + 8, 60)
        tabs.show()
        log(f"shuffle: {page.count() - hidden_at} lines while hidden")
        chance, prompt = player.await_guess(start, 1)
        tabs.hide()
        page.keys(str(chance.target_place()))
        found = page.wait_line("message " + FIRST_TRY_FIND, prompt, 30)
        require(page.eval("document.visibilityState") == "hidden",
                "the tab came to the front by itself")
        tabs.show()
        mark = player.answer(FIRST_TRY_FIND, found)
        over = player.answer(PLAY_OVER_TEXT, mark)
        page.wait_line("mnuSTART disabled", over, 10)
        lines = page.lines()
        check_play(lines, start, 1, CARDS, "fast", 0, [chance.target_place()])
        check_pauses(page.trace(), shuffle)
        require_no_errors(page)
        log(f"the play had all its {over - start} lines, shuffled partly hidden")


if __name__ == "__main__":
    run_test(body, arguments())
