#!/usr/bin/env python3
"""What a screen reader is told on the page during a shuffle of five cards at
the fast speed: the live region (#announcement), polite and atomic, outside
the table and hidden from sight, read through the accessibility tree
(Accessibility.queryAXTree) as fast as it answers. During each move it holds
that move's two places ("2 と 4"), filled anew for each move, from the move's
first blink until the next move's, by the page's own clock; then the
target. It never names a face-down card, and the focus stays where it was."""

import time

from webharness import arguments, game_page, log, require, require_no_errors, run_test
from announcements import check_trace, is_exchange
from play_model import MEMORISE_TEXT
from series_player import WAIT, SeriesPlayer

CARDS, MOVES = 5, 9
READ_NOW = "[Date.now() / 1000, document.activeElement ? document.activeElement.id : '']"


def body(args):
    with game_page(args) as (page, _):
        player = SeriesPlayer(page, "mouse", CARDS)
        player.choose("mnuMAI", 2)
        player.choose("mnuSOKU", 2)
        region = page.backend_ids(["#announcement"])["#announcement"]
        require(region is not None, "the page has no live region")
        check_region(page, region)

        start = player.start()
        memorise = page.wait_line("message " + MEMORISE_TEXT, start, WAIT)
        player.answer(MEMORISE_TEXT, memorise)
        readings = []
        while not any(line == "prompt shown" for line in page.lines()[memorise:]):
            before, focus_before = page.eval(READ_NOW)
            nodes = page.send("Accessibility.queryAXTree",
                              {"backendNodeId": region, "role": "StaticText"})["nodes"]
            after, focus_after = page.eval(READ_NOW)
            texts = [(n.get("backendDOMNodeId"), n.get("name", {}).get("value", ""))
                     for n in nodes if not n.get("ignored")]
            readings.append((before, after, texts, {focus_before, focus_after}))
        # One more reading: the target, told as the prompt shows.
        time.sleep(0.1)
        nodes = page.send("Accessibility.queryAXTree",
                          {"backendNodeId": region, "role": "StaticText"})["nodes"]
        last = [(n.get("backendDOMNodeId"), n.get("name", {}).get("value", "")) for n in nodes]
        trace = page.full_trace()
        require_no_errors(page)

    start = max(i for i, line in enumerate(trace) if line.text == "mnuSTART disabled")
    prompt = next(i for i in range(start, len(trace)) if trace[i].text == "prompt shown")
    lines = [line.text for line in trace[start:prompt + 1]]
    told = check_trace(lines, CARDS, MOVES)
    exchanges = [text for text in told if is_exchange(text)]
    blinks = [trace[start + i - 1] for i, text in enumerate(lines)
              if text.startswith("announce ") and is_exchange(text[9:])]
    log(f"{len(readings)} readings of the live region during the shuffle")

    # Every reading holds one text at most, and never a card face down.
    for before, _, texts, focus in readings:
        require(len(texts) <= 1, f"the live region holds {texts}")
        require(all("カードの裏" not in text for _, text in texts), f"a card back is told: {texts}")
        require(len(focus) == 1 and focus != {"announcement"},
                f"the focus moved during the shuffle: {focus}")
    focused = {next(iter(focus)) for *_, focus in readings}
    require(len(focused) == 1, f"the focus moved during the shuffle: {focused}")

    # The exchanges in order, each a new node, each seen during its own move.
    seen = []  # (node, text, first before, first after)
    for before, after, texts, _ in readings:
        for node, text in texts:
            if is_exchange(text) and (not seen or seen[-1][0] != node):
                seen.append((node, text, before, after))
    log("the live region told:", *[text for _, text, _, _ in seen])
    require([text for _, text, _, _ in seen] == exchanges,
            f"the live region told {[t for _, t, _, _ in seen]} during the shuffle, "
            f"expected {exchanges}")
    for number, ((_, text, before, after), blink) in enumerate(zip(seen, blinks)):
        require(after >= blink.page_at,
                f"move {number + 1} ({text}) was in the live region before its first blink")
        if number + 1 < len(blinks):
            require(before <= blinks[number + 1].page_at,
                    f"move {number + 1} ({text}) reached the live region only after the next "
                    f"move began")
    require([text for _, text in last] == [told[-1]],
            f"after the shuffle the live region holds {last}, expected the target {told[-1]}")


def check_region(page, region):
    """Polite, atomic, outside the table, and taking no room on the screen."""
    node = page.send("Accessibility.getPartialAXTree",
                     {"backendNodeId": region, "fetchRelatives": False})["nodes"][0]
    properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
    require(properties.get("live") == "polite" and properties.get("atomic") is True,
            f"the live region's properties: {properties}")
    place = page.eval("""(() => {
        const region = document.getElementById('announcement');
        const box = region.getBoundingClientRect();
        return {inTable: document.getElementById('table').contains(region),
                width: box.width, height: box.height,
                text: region.textContent};
    })()""")
    require(not place["inTable"], "the live region is inside the table")
    require(place["width"] <= 1 and place["height"] <= 1, f"the live region shows: {place}")
    require(place["text"] == "", f"the live region holds {place['text']!r} before a play")


if __name__ == "__main__":
    run_test(body, arguments())
