"""What a screen reader is to be told during a play, worked out from the
trace's picture lines alone, as a sighted player sees the table: each card
dealt face up on an empty place, by its place and face; each exchange by its
two places, as the first of them blinks out; the target as it shows. The
platform tests compare it with the trace's "announce" lines and with what
their platform's channel carried. Its words are those of the language the
play model reads the program in."""

import re

import catalogs
import play_model
from harness import Failure
from play_model import face_value, picture as stock_number

BACK = 0
EMPTY = 6
ANNOUNCE = "announce "


def _words():
    """The tagged texts in the play model's language (play_model.use_language)."""
    return catalogs.texts(play_model.LANGUAGE)


def look_name(stock):
    words = _words()
    return catalogs.fill(words["look-picture" if stock <= 5 else "look-number"], face_value(stock))


def place_words(place, stock):
    words = _words()
    if place == 0:
        return catalogs.fill(words["name-target"], look_name(stock))
    return catalogs.fill(words["name-place"], place, look_name(stock))


def exchange_words(a, b):
    return catalogs.fill(_words()["exchange"], a, b)


def card_back():
    return _words()["look-back"]


def due(lines):
    """(index of the picture line that calls for it, text) of every
    announcement that the lines call for, in order."""
    shown = {}
    blinking = []
    out = []
    for index, text in enumerate(lines):
        picture = stock_number(text)
        if picture is None:
            continue
        place, stock = picture
        before, shown[place] = shown.get(place), stock
        if face_value(stock) is not None:
            if place == 0 or before == EMPTY:
                out.append((index, place_words(place, stock)))
        elif stock == EMPTY and before == BACK:
            blinking.append((index, place))
            if len(blinking) == 2:
                (first, a), (_, b) = blinking
                out.append((first, exchange_words(a, b)))
                blinking = []
    return out


def announced(lines):
    """(index of the picture line it follows, text) of every announce line."""
    out = []
    for index, text in enumerate(lines):
        if text.startswith(ANNOUNCE):
            if index == 0 or stock_number(lines[index - 1]) is None:
                raise Failure(f"trace line {index} {text!r} follows no picture line")
            out.append((index - 1, text[len(ANNOUNCE):]))
    return out


def check_trace(lines, cards, moves):
    """The trace of one play, from its start to its prompt, announces what
    its pictures call for, and only that; returns the announced texts."""
    want = due(lines)
    got = announced(lines)
    if got != want:
        raise Failure("the trace announces\n  " + "\n  ".join(map(repr, got)) +
                      "\nwhere its pictures call for\n  " + "\n  ".join(map(repr, want)))
    if len(got) != cards + moves + 1:
        raise Failure(f"{len(got)} announcements in a play of {cards} cards and {moves} moves")
    if any(card_back() in text for _, text in got):
        raise Failure(f"a card back is told: {got}")
    return [text for _, text in got]


def is_exchange(text):
    parts = re.split(r"%\d\$s", _words()["exchange"])
    return re.fullmatch(r"\d+".join(map(re.escape, parts)), text) is not None
