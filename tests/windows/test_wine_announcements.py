#!/usr/bin/env python3
"""The Windows program's announcements to the screen reader during a play of
five cards at the fast speed, under Wine. The trace has every card dealt
face up, every exchange by its two places as its first place blinks, and
the target, and nothing else. Wine has no UI Automation notifications
(UiaRaiseNotificationEvent), so the program takes the live region's way: a
child window of no size, read here by win_probe from beside the game as a
screen reader would read it, holds each move's two places during that move,
in order, then the target; it empties as a face it told turns down, and
the keyboard focus stays where it was. Whether Narrator or NVDA speak
either way is for a real Windows to show.

The screen reader is there from before the play: the probe tells the system
one runs, as a screen reader does when it starts. With --screen-reader no,
nothing tells it: the trace has the same announcements, but the program
makes no live region and loads none of the accessibility libraries. With
--language en the user is English, and so is every word told."""

import play_model
from announcements import card_back, check_trace, is_exchange
from harness import log, require
from screen import MENU_CARDS, MENU_SPEED
from wine_game import arguments, game, run

CARDS, MOVES = 5, 9
ACCESSIBILITY_LIBRARIES = ("oleacc.dll", "uiautomationcore.dll")


def libraries(pid):
    """The names of the Windows libraries mapped into the process."""
    with open(f"/proc/{pid}/maps") as maps:
        return {line.split()[-1].rsplit("/", 1)[-1].lower() for line in maps
                if line.rstrip().lower().endswith(".dll")}


def live_region(view):
    """The child window the announcements go to: a static of no size."""
    regions = [c for c in view.data["children"] if c["id"] == 0 and c["class"].lower() == "static"]
    require(len(regions) <= 1, f"more than one live region: {regions}")
    return regions[0] if regions else None


def body(args):
    heard = args.screen_reader == "yes"
    play_model.use_language(args.language)
    with game(args) as g:
        if heard:
            g.probe.start_screen_reader()
        player = g.player()
        player.choose(MENU_CARDS, 2, "mnuMAI(2) checked")
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")
        start = player.start()
        g.program.wait_line("message " + play_model.MEMORISE_TEXT, start, timeout=15)
        player.answer_box()
        readings = []  # (text of the live region, "" before there is one; focused control id)
        while "prompt shown" not in g.program.lines()[start:]:
            view = g.probe.snapshot().game()
            if view is None:
                continue
            region = live_region(view)
            if region:
                left, top, right, bottom = region["rect"]
                require(right - left <= 0 and bottom - top <= 0, f"the live region shows: {region}")
            readings.append((region["text"] if region else "", view.focused_id()))
        end = g.probe.snapshot().game()
        loaded = libraries(g.program.process.pid)
        trace = g.program.full_trace()
        player.window.request_close()
        g.program.require_clean_exit(15, "on close")

    first = max(i for i, line in enumerate(trace) if line.text == "mnuSTART disabled")
    prompt = next(i for i in range(first, len(trace)) if trace[i].text == "prompt shown")
    told = check_trace([line.text for line in trace[first:prompt + 1]], CARDS, MOVES)
    log(f"{len(told)} announcements:", *told)

    log(f"{len(readings)} readings of the live region during the shuffle")
    if not heard:
        require(live_region(end) is None and all(text == "" for text, _ in readings),
                f"a live region with no screen reader: {sorted({t for t, _ in readings})}")
        unwanted = sorted(loaded & set(ACCESSIBILITY_LIBRARIES))
        require(not unwanted, f"with no screen reader the program loaded {unwanted}")
        return
    require(readings, "no live region during the shuffle")
    focus = {f for _, f in readings}
    require(len(focus) == 1, f"the focus moved during the shuffle: {focus}")
    require(all(card_back() not in text for text, _ in readings), "a card back was told")
    # The deal's last face until its card turns down, then nothing (withdrawn
    # with it) until the first exchange; then only the exchanges.
    texts = [text for text, _ in readings]
    moving = next(i for i, text in enumerate(texts) if text and is_exchange(text))
    require(set(texts[:moving]) <= {told[CARDS - 1], ""} and texts[moving - 1] == "",
            f"before the first exchange the live region held {texts[:moving]}")
    require(all(text and is_exchange(text) or text == told[-1] for text in texts[moving:]),
            f"during the shuffle the live region held {sorted(set(texts[moving:]))}")
    seen = [text for i, text in enumerate(texts)
            if text and is_exchange(text) and (i == 0 or texts[i - 1] != text)]
    exchanges = [text for text in told if is_exchange(text)]
    # A pair that comes twice in a row reads as one change here.
    collapsed = [t for i, t in enumerate(exchanges) if i == 0 or exchanges[i - 1] != t]
    require(seen == collapsed, f"the live region held {seen}, the moves were {exchanges}")
    require(live_region(end)["text"] == told[-1],
            f"with the prompt the live region holds {live_region(end)['text']!r}, "
            f"expected {told[-1]!r}")


if __name__ == "__main__":
    def options(parser):
        parser.add_argument("--screen-reader", choices=("yes", "no"), default="yes")
    run(body, arguments(options))
