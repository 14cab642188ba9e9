#!/usr/bin/env python3
"""A whole series of five plays in the browser, by mouse alone or by keys
alone, at three cards slow (the defaults) or five cards fast (chosen from
the menus first). Each play's guesses follow a plan of misses, so that
every message of a play shows: the find at the first click, a later find,
the warning after every possible miss, and a rating by the finds.

What is checked: every message box's title, text and button; the places'
accessible names at the memorise message (the faces dealt), while a guess
is awaited (backs and the target's face) and after each miss; the prompt,
the counters and the menu entries' disabled states; and the whole trace,
line for line, against the plays' rules with their chance draws and the
test's guesses, with no pause cut short."""

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import arguments, game_page, log, require, require_no_errors, run_test
import catalogs
import play_model as model
from play_model import check_pauses, check_play, rating_text
from series_player import CHANGED, SeriesPlayer, words

# Misses before the find in each play, and the play guessed with the ring
# (keys only), by (input, cards).
PLANS = {
    ("mouse", 3): ([0, 1, 2, 0, 0], None),  # 3 finds: まずまず
    ("mouse", 5): ([1, 0, 4, 1, 2], None),  # 1 find: うーん
    ("keys", 3): ([0, 0, 1, 0, 0], 4),  # 4 finds: かなり
    ("keys", 5): ([0, 0, 0, 0, 0], 2),  # 5 finds: オール正解
}
CARD_ITEM = {3: 0, 4: 1, 5: 2}
SPEED_ITEM = {"slow": 0, "normal": 1, "fast": 2}


def expected_messages(settings, misses_per_play, cards):
    out = list(settings)
    hits = 0
    for number, misses in enumerate(misses_per_play, 1):
        out += [model.MEMORISE_TEXT] + [model.MISS] * misses
        out += [model.LATER_FIND if misses else model.FIRST_TRY_FIND]
        hits += not misses
        if misses == cards - 1:
            out += [model.TOO_MANY_TRIES]
        out += [model.PLAY_OVER_TEXT] if number < len(misses_per_play) else [rating_text(hits)]
    return ["message " + m for m in out]


# Each text of the page by its element, with the tag of its words.
PAGE_WORDS = {
    "caption-text": "program-name", "mnuSTART": "menu-start", "mnuEND": "menu-exit",
    "mnuGARA": "menu-faces", "mnuKAZU": "menu-cards", "mnuSPEED": "menu-speed",
    "mnuHELP": "menu-help", "mnuE0": "item-faces-numbers", "mnuE1": "item-faces-pictures",
    "mnuMAI0": "item-cards-3", "mnuMAI1": "item-cards-4", "mnuMAI2": "item-cards-5",
    "mnuSOKU0": "item-speed-slow", "mnuSOKU1": "item-speed-normal",
    "mnuSOKU2": "item-speed-fast", "mnuASOBI": "item-how-to-play", "mnuVER": "item-version",
    "L01": "hits-caption", "L02": "plays-caption", "mes": "prompt",
    "message-title": "program-name", "ended-text": "page-ended", "restart": "page-restart",
}
SHOWN = r"""((ids) => ({
  lang: document.documentElement.lang, title: document.title,
  labelled: !document.documentElement.classList.contains('unlabelled'),
  menubar: document.getElementById('menubar').getAttribute('aria-label'),
  texts: Object.fromEntries(ids.map((id) => [id, document.getElementById(id).textContent])),
  names: [0, 1, 2, 3, 4, 5].map((k) => document.getElementById('Pic' + k).getAttribute('aria-label')),
  hints: [1, 2, 3, 4, 5].map((k) => document.getElementById('Pic' + k).getAttribute('aria-description')),
}))"""


def check_words(page):
    """Every word of the page at load is the play's language's."""
    w = words()
    shown = page.eval(f"{SHOWN}({list(PAGE_WORDS)!r})")
    require(shown["lang"] == model.LANGUAGE and shown["labelled"],
            f"the page speaks {shown['lang']!r}, labelled: {shown['labelled']}")
    require(shown["title"] == w["program-name"], f"the page's title is {shown['title']!r}")
    require(shown["menubar"] == w["page-menu-bar"], f"the menu bar is {shown['menubar']!r}")
    want = {id: w[tag] for id, tag in PAGE_WORDS.items()}
    require(shown["texts"] == want, f"the page shows {shown['texts']}\nexpected {want}")
    empty = [catalogs.fill(w["name-target"], w["look-empty"])] + [
        catalogs.fill(w["name-place"], k, w["look-empty"]) for k in range(1, 6)]
    require(shown["names"] == empty, f"the places are named {shown['names']}")
    hints = [catalogs.fill(w["key-hint"], k) for k in range(1, 6)]
    require(shown["hints"] == hints, f"the places' key hints are {shown['hints']}")


def body(args):
    misses_per_play, ring_play = PLANS[(args.input, args.cards)]
    model.use_language(args.language)
    with game_page(args, language=args.language) as (page, _):
        check_words(page)
        player = SeriesPlayer(page, args.input, args.cards)
        settings = []
        if args.cards != 3:
            player.choose("mnuMAI", CARD_ITEM[args.cards])
            settings.append(words()[CHANGED[("mnuMAI", CARD_ITEM[args.cards])]])
        if args.speed != "slow":
            player.choose("mnuSOKU", SPEED_ITEM[args.speed])
            settings.append(words()[CHANGED[("mnuSOKU", SPEED_ITEM[args.speed])]])
        plays, hits = player.series(misses_per_play, ring_play)
        page.screenshot(f"{args.artefacts}/after-series.png")
        lines = page.lines()
        messages = [t for t in lines if t.startswith("message ")]
        want = expected_messages(settings, misses_per_play, args.cards)
        require(messages == want, f"the series' messages: {messages}\nexpected: {want}")
        hits = 0
        for number, (start, guesses) in enumerate(plays, 1):
            end, hits = check_play(lines, start, number, args.cards, args.speed, hits, guesses)
        require(end == len(lines), f"trace lines after the rating: {lines[end:]}")
        check_pauses(page.trace(), plays[0][0])
        require(lines.count("mnuSTART enabled") == 1, "the start command came back more than once")
        require_no_errors(page)
        log(f"{len(lines)} trace lines, {hits} finds at the first click")


def extra(parser):
    parser.add_argument("--input", choices=("mouse", "keys"), required=True)
    parser.add_argument("--cards", type=int, choices=(3, 4, 5), default=3)
    parser.add_argument("--speed", choices=("slow", "normal", "fast"), default="slow")
    parser.add_argument("--language", default="ja", help="the browser's language")


if __name__ == "__main__":
    run_test(body, arguments(extra))
