#!/usr/bin/env python3
"""A double tap and a deliberate second tap on a phone, with the browser's
own touch events on a page emulated as a touch screen: a later find after
the last wrong guess allowed opens its box, and at once the box of too many
tries, in the same spot.

- A tap on the next box's OK 0.40 s after the tap that closed the box
  before (each touch held 0.1 s, as a finger does) comes with detail 2; a
  deliberate tap on a box that showed before the press began, it answers
  that box. Where a loaded machine makes the browser count it as a tap of
  its own, the next play tries again.
- Two taps 40 ms apart (a double tap) answer the first box only: the second
  never answers the box that the first one opened."""

import os
import time

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import arguments, game_page, log, require, require_no_errors, run_test
from play_model import LATER_FIND, MEMORISE_TEXT, MISS, PLAY_OVER_TEXT, TOO_MANY_TRIES
from series_player import SeriesPlayer

CARDS = 3  # two wrong guesses are the last allowed
OPEN = "document.getElementById('message').open"
CLICKS = "window.okClicks"
WAIT = 30
READ = 0.3  # seconds a player takes to see a new box before tapping it
FINGER = 0.1  # seconds a finger rests on the glass
ATTEMPTS = 3


def tap(page, x, y, hold=0.0):
    page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    time.sleep(hold)  # the finger on the glass
    page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def tap_on(page, selector):
    x, y = page.centre(selector)
    tap(page, x, y)
    return x, y


def watch_ok_clicks(page):
    """Every click the OK button gets, by its detail, as the page had it."""
    page.eval(f"""(() => {{
        {CLICKS} = [];
        document.getElementById('message-ok').addEventListener(
            'click', (event) => {CLICKS}.push(event.detail));
        return true;
    }})()""")


def clicks_after(page, count):
    """A wait for count clicks more on the OK button, from now on, that
    returns their details."""
    seen = page.eval(f"{CLICKS}.length")

    def details():
        page.wait_until(f"{CLICKS}.length >= {seen + count}", f"{count} clicks on the OK button", 10)
        return page.eval(f"{CLICKS}.slice({seen})")

    return details


def answer_by_tap(page, text, start):
    """Taps the OK of the box of text once the player has read it; returns
    its line."""
    shown = page.wait_line("message " + text, start, WAIT)
    page.wait_until(OPEN, f"the box of {text!r}", 10)
    time.sleep(READ)
    tap_on(page, "#message-ok")
    page.wait_line("wait over", shown, WAIT)
    return shown


def to_the_later_find(page, player, start):
    """Plays the two wrong guesses a play of three cards allows, by taps, and
    taps the target: the box of the later find is open."""
    chance, prompt = player.await_guess(start, 1)
    target = chance.target_place()
    mark = prompt
    for wrong in (k for k in range(1, CARDS + 1) if k != target):
        tap_on(page, f"#Pic{wrong}")
        mark = answer_by_tap(page, MISS, mark)
    tap_on(page, f"#Pic{target}")
    found = page.wait_line("message " + LATER_FIND, mark, WAIT)
    page.wait_until(OPEN, "the box of the later find", 10)
    return found


def deliberate_second_tap(page, found):
    """Taps the later find's OK, then the next box's 0.40 s after; returns
    the clicks' details and the next box's line."""
    clicks = clicks_after(page, 2)
    x, y = page.centre("#message-ok")
    first = time.monotonic()
    tap(page, x, y, FINGER)
    warned = page.wait_line("message " + TOO_MANY_TRIES, found, WAIT)
    page.wait_until(OPEN, "the box of too many tries", 10)
    time.sleep(max(0.0, first + 0.40 - time.monotonic()))  # the player's own pace
    tap(page, x, y, FINGER)
    details = clicks()
    page.wait_line("wait over", warned, 10)
    log(f"a tap 0.40 s after the one before (details {details}) answered {TOO_MANY_TRIES!r}")
    return details, warned


def double_tap(page, found, artefacts):
    clicks = clicks_after(page, 2)
    x, y = page.centre("#message-ok")
    tap(page, x, y)
    time.sleep(0.04)
    tap(page, x, y)
    details = clicks()
    require(details[1] >= 2, f"two taps 40 ms apart came as clicks {details}, not a double tap")
    every = page.lines()
    warned = page.wait_line("message " + TOO_MANY_TRIES, found, 10)
    require("wait over" not in every[warned + 1:] and page.eval(OPEN),
            f"the second tap of a double tap answered {TOO_MANY_TRIES!r}: {every[warned:]}")
    page.screenshot(os.path.join(artefacts, "after-the-double-tap.png"))
    log(f"the second tap of a double tap (details {details}) left {TOO_MANY_TRIES!r} open")
    return warned


def body(args):
    with game_page(args, name="phone") as (page, server):
        page.send("Emulation.setDeviceMetricsOverride",
                  {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.open(server.url(query="trace"))
        page.wait_line("prompt hidden", 0, 30)
        require(page.eval("matchMedia('(pointer: coarse)').matches"), "touch emulation is not coarse")
        watch_ok_clicks(page)
        player = SeriesPlayer(page, "mouse", CARDS)
        player.choose("mnuSOKU", 2)

        start = player.start()
        for attempt in range(1, ATTEMPTS + 1):
            answer_by_tap(page, MEMORISE_TEXT, start)
            details, warned = deliberate_second_tap(page, to_the_later_find(page, player, start))
            over = answer_by_tap(page, PLAY_OVER_TEXT, warned)
            start = page.wait_line("mnuSTART disabled", over, WAIT)
            if details[1] >= 2:
                break
            require(attempt < ATTEMPTS, f"in {ATTEMPTS} plays the browser never counted the tap "
                                        "0.40 s later as the second of a double tap")

        answer_by_tap(page, MEMORISE_TEXT, start)
        warned = double_tap(page, to_the_later_find(page, player, start), args.artefacts)
        answer_by_tap(page, TOO_MANY_TRIES, warned)
        page.wait_line("message " + PLAY_OVER_TEXT, warned, WAIT)
        require_no_errors(page)


if __name__ == "__main__":
    run_test(body, arguments())
