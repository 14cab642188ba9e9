#!/usr/bin/env python3
"""Where the message boxes of a play stand, as a player meets them: a play
with a miss and a later find (the memorise box, the miss, the find, the
play's end) in each of three pages in view, one after the other in a series:

- the browser's default 800 × 600, at scale 1 and at scale 2, where a box
  fits over the window's panels beside the target and the prompt;
- 320 × 600 at scale 2 (a window 640 device pixels wide zoomed to 200 %),
  where the panels leave no gap in view wide enough for a box.

In each, every box covers neither the card row, nor the target place, nor
the prompt's place (where the prompt shows while a guess is awaited; it is
hidden under most boxes) and lies within the page in view; and all boxes of
the play stand in one spot: they share their centre across, and each spans
the first box's middle row. Screenshots of every box go into the
artefacts."""

import os

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import arguments, game_page, log, require, require_no_errors, run_test
from play_model import LATER_FIND, MEMORISE_TEXT, MISS, PLAY_OVER_TEXT
from series_player import WAIT, SeriesPlayer

CARDS = 3
# The name of each, its size and scale, and how the play is played: at
# 320 px the page's centring cuts off the window's left edge (the first
# card's middle with it), so that play goes by keys.
VIEWS = (("800x600-at-1", 800, 600, 1, "mouse"), ("800x600-at-2", 800, 600, 2, "mouse"),
         ("320x600-at-2", 320, 600, 2, "keys"))
OPEN = "document.getElementById('message').open"

# Rectangles in the page's pixels, [left, top, right, bottom].
RECTS = r"""(() => {
  const rect = (e) => {
    const r = e.getBoundingClientRect();
    return [r.left + scrollX, r.top + scrollY, r.right + scrollX, r.bottom + scrollY];
  };
  const byId = (id) => document.getElementById(id);
  const first = rect(byId('Pic1'));
  const last = rect(byId('Pic5'));
  return {
    view: [scrollX, scrollY, scrollX + document.documentElement.clientWidth,
           scrollY + document.documentElement.clientHeight],
    cards: [first[0], first[1], last[2], first[3]],
    target: rect(byId('Pic0')),
    prompt: byId('mes').checkVisibility() ? rect(byId('mes')) : null,
    box: byId('message').open ? rect(byId('message')) : null,
  };
})()"""


def covers(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def within(a, b):
    return a[0] >= b[0] and a[1] >= b[1] and a[2] <= b[2] and a[3] <= b[3]


def box_seen(page, text, start, shots):
    """Waits for the box of the text; returns the index of its line and what
    the page shows with it, and screenshots it."""
    index = page.wait_line("message " + text, start, WAIT)
    page.wait_until(OPEN, f"the box of {text!r}", 10)
    shown = {**page.eval(RECTS), "text": text}
    shown["shot"] = page.screenshot(f"{shots}-{len(page.boxes) + 1}.png")
    page.boxes.append(shown)
    return index


def check_boxes(boxes, prompt, view):
    """Each box clear of the parts and within the page in view, all in the
    first box's spot."""
    for shown in boxes:
        text, box = shown["text"], shown["box"]
        parts = {"card row": shown["cards"], "target": shown["target"], "prompt's place": prompt}
        log(f"{view}: the box of {text!r} at {box}, {parts}, in view {shown['view']} "
            f"({shown['shot']})")
        for name, part in parts.items():
            require(not covers(box, part), f"{view}: the box of {text!r} {box} covers the {name} {part}")
        require(within(box, shown["view"]),
                f"{view}: the box of {text!r} {box} is not within the page in view {shown['view']}")
    first = boxes[0]["box"]
    middle_across = (first[0] + first[2]) / 2
    middle_row = (first[1] + first[3]) / 2
    for shown in boxes[1:]:
        box = shown["box"]
        require(abs((box[0] + box[2]) / 2 - middle_across) <= 1 and box[1] <= middle_row <= box[3],
                f"{view}: the box of {shown['text']!r} {box} stands elsewhere than the first "
                f"box of the play {first}")


def play(page, player, number, start, view, shots):
    """A play with a miss and a later find, from its deal to its end box,
    which it leaves open; returns the index of that box's line."""
    page.boxes = []
    memorise = box_seen(page, MEMORISE_TEXT, start, shots)
    player.answer(MEMORISE_TEXT, memorise)
    chance, prompt_line = player.await_guess(start, number)
    prompt = page.eval(RECTS)["prompt"]
    require(prompt, f"{view}: the prompt does not show while a guess is awaited")
    target = chance.target_place()
    player.guess(next(k for k in range(1, CARDS + 1) if k != target))
    miss = box_seen(page, MISS, prompt_line, shots)
    player.answer(MISS, miss)
    page.wait_line("wait over", miss, 10)
    player.guess(target)
    found = box_seen(page, LATER_FIND, miss, shots)
    player.answer(LATER_FIND, found)
    over = box_seen(page, PLAY_OVER_TEXT, found, shots)
    check_boxes(page.boxes, prompt, view)
    return over


def show_at(page, width, height, scale):
    page.send("Emulation.setDeviceMetricsOverride",
              {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})
    page.wait_until(f"innerWidth === {width} && "
                    f"devicePixelRatio === {scale}", f"the page {width} px wide at {scale}×", 10)


def body(args):
    with game_page(args) as (page, _):
        SeriesPlayer(page, "mouse", CARDS).choose("mnuSOKU", 2)
        show_at(page, *VIEWS[0][1:4])
        start = SeriesPlayer(page, VIEWS[0][4], CARDS).start()
        for number, (view, *_, by) in enumerate(VIEWS, 1):
            player = SeriesPlayer(page, by, CARDS)
            over = play(page, player, number, start, view, os.path.join(args.artefacts, view))
            # The next play deals as soon as this one's end box is answered:
            # its page is set up before, which moves the open box; Return
            # answers it wherever it stands.
            if number < len(VIEWS):
                show_at(page, *VIEWS[number][1:4])
            SeriesPlayer(page, "keys", CARDS).answer(PLAY_OVER_TEXT, over)
            if number < len(VIEWS):
                start = page.wait_line("mnuSTART disabled", over, WAIT)
        require_no_errors(page)


if __name__ == "__main__":
    run_test(body, arguments())
