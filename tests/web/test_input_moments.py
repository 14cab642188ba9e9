#!/usr/bin/env python3
"""Input at the moments where players met faults, through the browser's own
mouse and key events (a held key with the keyboard's repeats):

- A message keeps the keyboard. With the memorise message open, a click on
  a card, a label, a caption or the page around the window leaves the
  focus in the box, and Tab or Shift+Tab do not take it out; none of it
  reaches the game. Ctrl with +, - and 0 still zoom the page. Return then
  closes the box.
- F2 while a guess is awaited deals nothing: not at once, not right after
  the help message was closed by Return, not after the version message
  was closed by its button. ﾌﾟﾚｲ回数 stays 1.
- Return held from a find at the first click answers スゴイ！一発・発見！
  only: while its repeats go on, １プレイ終了 opens and stays open, and so
  it does after a repeated Space and its release (no click of the box's
  button); a fresh Return closes it."""

import time

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import Failure, arguments, game_page, log, require, require_no_errors, run_test
from play_model import FIRST_TRY_FIND, HOW_TO_PLAY_FIRST_LINE, MEMORISE_TEXT, PLAY_OVER_TEXT
from series_player import SeriesPlayer

CARDS = 3
HELD_ON = 1.5  # seconds the key stays down once the next message is open
OPEN = "document.getElementById('message').open"
IN_BOX = "document.getElementById('message').contains(document.activeElement)"
# What a deal would trace first.
DEAL = ("mnuSTART", "L2 ", "reseed", "pause ", "cue ", "Pic")


def require_keyboard_in_box(page, after):
    require(page.eval(IN_BOX), f"after {after} the keyboard is on {page.state()['focus']}, "
                               "not in the open message")


def keyboard_stays_with_the_message(page, memorise):
    for selector in ("#Pic1", "#Pic3", "#L1", "#L02", "#L01", "#Pic0", "#caption"):
        page.click(selector)
        require_keyboard_in_box(page, f"a click on {selector}")
    page.click_at(4, 4)
    require_keyboard_in_box(page, "a click on the page around the window")
    for key in ("Shift+Tab", "Shift+Tab", "Tab", "Shift+Tab"):
        page.keys(key)
        require_keyboard_in_box(page, key)
    # The browser's zoom, with the box open.
    normal = page.eval("devicePixelRatio")
    page.keys("Ctrl+plus")
    page.wait_until(f"devicePixelRatio > {normal}", "a zoom in by Ctrl with +", 5)
    page.keys("Ctrl+minus")
    page.wait_until(f"devicePixelRatio === {normal}", "a zoom out by Ctrl with -", 5)
    page.keys("Ctrl+plus", "Ctrl+plus")
    page.wait_until(f"devicePixelRatio > {normal}", "a zoom in by Ctrl with +", 5)
    page.keys("Ctrl+0")
    page.wait_until(f"devicePixelRatio === {normal}", "the zoom reset by Ctrl with 0", 5)
    require_keyboard_in_box(page, "the zoom")
    require(page.eval(OPEN), "the memorise box closed without an answer")
    require(page.lines()[memorise + 1:] == [],
            f"input under the box reached the game: {page.lines()[memorise + 1:]}")
    page.keys("Return")
    page.wait_line("reseed", memorise, 10)
    page.wait_until(f"!{OPEN}", "the memorise box closed by Return", 5)


def require_f2_deals_nothing(page, when):
    """F2 deals nothing: once the page has handled it (a deal begins in the
    key's own handler, with the start command's line), no line of a deal."""
    mark = page.count()
    page.keys("F2")
    page.mark_now(f"F2 {when}", "true")
    after = page.lines()[mark:page.mark_index(f"F2 {when} true")]
    dealt = [t for t in after if t.startswith(DEAL)]
    require(not dealt, f"F2 {when} dealt: {after}")
    state = page.state()
    require(state["L2"] == "1" and state["message"] is None,
            f"F2 {when}: ﾌﾟﾚｲ回数 {state['L2']!r}, message {state['message']}")
    return mark


def close_help_message(page, item, first_line, by):
    mark = page.count()
    page.click("#mnuHELP")
    page.wait_until(f"document.getElementById('{item}').checkVisibility()", "the help menu", 5)
    page.click(f"#{item}")
    shown = page.wait_line(lambda t: t.startswith("message " + first_line), mark, 10)
    page.wait_until(OPEN, f"the box of {item}", 5)
    if by == "Return":
        page.keys("Return")
    else:
        page.click("#message-ok")
    page.wait_until(f"!{OPEN}", f"the box of {item} closed", 5)
    # Back from the box: its end is in the trace.
    over = page.wait_line("wait over", shown, 10)
    require(over == shown + 1, f"after the box of {item}: {page.lines()[shown:over + 1]}")


def held_return_answers_one_message(page, prompt, target):
    page.click(f"#Pic{target}")
    found = page.wait_line("message " + FIRST_TRY_FIND, prompt, 10)
    page.wait_until(OPEN, "the box of the find", 5)
    over_since = []

    def held_long_enough():
        if not over_since and "message " + PLAY_OVER_TEXT in page.lines()[found:]:
            over_since.append(time.monotonic())
        return bool(over_since) and time.monotonic() - over_since[0] > HELD_ON

    repeats = page.hold("Return", seconds=20, until=held_long_enough)
    require(over_since, f"{PLAY_OVER_TEXT!r} did not open while Return was held "
                        f"({repeats} repeats; trace {page.lines()[found:]})")
    every = page.lines()
    over = len(every) - 1 - every[::-1].index("message " + PLAY_OVER_TEXT)
    require(every[over + 1:] == [] and page.eval(OPEN),
            f"{repeats} repeats of a held Return answered {PLAY_OVER_TEXT!r}: {every[over:]}")
    require(page.state()["message"]["text"] == PLAY_OVER_TEXT,
            f"the open box shows {page.state()['message']}")
    # A repeated Space, then its release on the box's button.
    page.key_down("space", repeat=True)
    page.key_up("space")
    page.key_down("Return", repeat=True)
    page.key_up("Return")
    # Once the page has handled them, the box must still be open and the
    # trace no longer than at the box's opening; a fresh Return comes after
    # and answers it.
    page.mark_now("after the repeats", OPEN)
    page.keys("Return")
    page.wait_line("mnuSTART disabled", over + 1, 10)
    every = page.lines()
    try:
        after = page.mark_index("after the repeats true", timeout=0)
    except Failure:
        after = None  # the box was closed by then
    require(after == over + 1,
            f"a repeated Space or Return answered {PLAY_OVER_TEXT!r}: {every[over:after]}")
    return repeats


def body(args):
    with game_page(args) as (page, _):
        player = SeriesPlayer(page, "mouse", CARDS)
        player.choose("mnuSOKU", 2)
        start = player.start()
        memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
        page.wait_until(OPEN, "the memorise box")
        keyboard_stays_with_the_message(page, memorise)

        chance, prompt = player.await_guess(start, 1)
        require_f2_deals_nothing(page, "while the guess is awaited")
        close_help_message(page, "mnuASOBI", HOW_TO_PLAY_FIRST_LINE, by="Return")
        require_f2_deals_nothing(page, "right after the help message")
        close_help_message(page, "mnuVER", "The Card Game", by="OK")
        mark = require_f2_deals_nothing(page, "right after the version message")

        repeats = held_return_answers_one_message(page, mark, chance.target_place())
        require_no_errors(page)
        log(f"a held Return with {repeats} repeats answered one message")


if __name__ == "__main__":
    run_test(body, arguments())
