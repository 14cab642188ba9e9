"""The trace a play must leave, line for line, rebuilt from the rules of the
game: what the player did (the places clicked) and what chance decided
(the deal, the pair of each move, the target), the latter read from the
trace itself and checked for what chance may give. Anything else that
differs (a pause, a cue, a counter, a message, the order of two lines) is a
fault of the program. One model for every front end's suite: the Linux
program's, the Windows program's under Wine and the page's.

Two kinds of line are not the game's own and are read as follows:
- "wait over", written as each pause or message ends, before the game goes
  on from it. A trace that has it must have it after every wait, and where
  the rules put it; a trace without any is read without it.
- What a front end tells of its own windows ("box shown", "box closed",
  "window state turned back"): left out before the comparison."""

import json
import os
import re
from dataclasses import dataclass, field

import catalogs
from harness import Failure, require

# The game's texts, as the trace writes them (a message's CR LF as \n), in
# the language of the program under test: Japanese unless use_language says
# otherwise. They come from the catalogs (catalogs.py).
MEMORISE_TEXT = PLAY_OVER_TEXT = RATING_PREFIX = SERIES_OVER = ""
FIRST_TRY_FIND = LATER_FIND = MISS = TOO_MANY_TRIES = HOW_TO_PLAY_FIRST_LINE = ""
RATINGS = {}  # by first-try finds
LANGUAGE = catalogs.OWN_LANGUAGE


def use_language(language):
    """Reads the game's texts in a language from then on ("ja", "en")."""
    global MEMORISE_TEXT, PLAY_OVER_TEXT, RATING_PREFIX, SERIES_OVER, FIRST_TRY_FIND
    global LATER_FIND, MISS, TOO_MANY_TRIES, HOW_TO_PLAY_FIRST_LINE, RATINGS, LANGUAGE
    t = catalogs.texts(language)
    LANGUAGE = language
    MEMORISE_TEXT = t["memorise"]
    PLAY_OVER_TEXT = t["play-over"]
    SERIES_OVER = t["series-over"]
    RATING_PREFIX = SERIES_OVER.split("\n")[0]
    FIRST_TRY_FIND = t["first-try-find"]
    LATER_FIND = t["later-find"]
    MISS = t["miss"]
    TOO_MANY_TRIES = t["too-many-tries"]
    HOW_TO_PLAY_FIRST_LINE = t["how-to-play"].split("\n")[0]
    row = {5: "5", 4: "4", 3: "2", 2: "2", 1: "1", 0: "0"}
    RATINGS = {hits: t[f"rating-{r}"] + "\n" + t[f"rating-{r}-advice"] for hits, r in row.items()}


use_language(catalogs.OWN_LANGUAGE)

VERSION_RECORD = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                              "src", "game", "version_record.json")

PLAYS = 5
MOVES = {3: 6, 4: 8, 5: 9}  # by card count
MOVE_PAUSE = {3: 850, 4: 650, 5: 450}
STEP_PAUSE = {"slow": 600, "normal": 400, "fast": 200}
SETTING_MENUS = ("mnuSTART", "mnuGARA", "mnuKAZU", "mnuSPEED")
BACK, EMPTY_TARGET, EMPTY = 0, 7, 6  # stock looks

WAIT_OVER = "wait over"
FRONT_END_LINES = frozenset({"box shown", "box closed", "window state turned back"})
FACES = ("numbers", "illustrations")

_PICTURE = re.compile(r"^Pic([0-5]) P(\d\d)$")


def rating_text(hits):
    return SERIES_OVER + RATINGS[hits]


def version_text():
    """The text of the version message, from the program's record."""
    with open(VERSION_RECORD, encoding="utf-8") as record_file:
        record = json.load(record_file)
    number = f"{record['Major']}.{record['Minor']}.{record['Revision']}"
    version_line = catalogs.fill(catalogs.texts(LANGUAGE)["version-line"], number)
    return "\n".join([record["ProductName"], version_line, "", record["LegalCopyright"]])


def is_help_message(text):
    """Whether a trace line is the message of one of the help commands."""
    return text == "message " + version_text() or text.startswith(
        "message " + HOW_TO_PLAY_FIRST_LINE + "\n")


# ---------------------------------------------------------------------------
# Picture lines


def picture(text):
    """The place and stock look a picture line names: 'Pic3 P08' gives
    (3, 8); None for any other line."""
    match = _PICTURE.match(text)
    return (int(match.group(1)), int(match.group(2))) if match else None


def face_stock(value, faces="numbers"):
    """The stock look of a card value's face: P08..P12 numbers, P01..P05
    illustrations."""
    return value + 7 if faces == "numbers" else value


def face_value(stock, faces=None):
    """The card value of a face look of the kind faces (either kind for
    None), or None for a back, an empty place or a face of the other kind."""
    kinds = FACES if faces is None else (faces,)
    for kind in kinds:
        first = face_stock(1, kind)
        if first <= stock < first + 5:
            return stock - first + 1
    return None


def faces_of(stock):
    """The kind of a face look."""
    return next((kind for kind in FACES if face_value(stock, kind) is not None), None)


def picture_line(place, stock):
    return f"Pic{place} P{stock:02d}"


# ---------------------------------------------------------------------------
# What chance decided, read from a play's trace


@dataclass
class Chance:
    """What chance decided in one play."""
    faces: dict = field(default_factory=dict)  # table place -> card value shown in the deal
    moves: list = field(default_factory=list)  # (first place, second place) of each move
    target: int = 0  # the card value of the target
    kind: str = "numbers"  # the faces' kind

    @property
    def slots(self):
        """Table place -> card value once the cards have moved."""
        slots = dict(self.faces)
        for a, b in self.moves:
            slots[a], slots[b] = slots[b], slots[a]
        return slots

    def target_place(self):
        return next(place for place, value in self.slots.items() if value == self.target)


def read_deal(lines, cards=None, faces=None):
    """The faces of the deal of the play whose trace starts at lines[0]
    ("mnuSTART disabled"), up to its memorise message: place -> card
    value. Fails unless it is a whole deal of distinct values at places 1
    to cards (the count of faces dealt for None), of one kind."""
    memorise = _index(lines, "message " + MEMORISE_TEXT, "memorise message")
    dealt, kinds = {}, set()
    for text in lines[:memorise]:
        shown = picture(text)
        if shown and shown[0] != 0 and face_value(shown[1], faces) is not None:
            dealt[shown[0]] = face_value(shown[1], faces)
            kinds.add(faces_of(shown[1]) if faces is None else faces)
    cards = cards or len(dealt)
    require(sorted(dealt) == list(range(1, cards + 1)),
            f"the deal showed faces at places {sorted(dealt)}, not 1 to {cards}")
    require(cards in MOVES, f"a deal of {cards} cards")
    require(len(set(dealt.values())) == cards, f"the deal showed a card value twice: {dealt}")
    require(len(kinds) == 1, f"the deal showed faces of kinds {sorted(kinds)}")
    return dealt


def read_chance(lines, cards=None, faces=None):
    """The deal, the moves and the target of the play whose trace starts at
    lines[0], up to its prompt, as the trace shows them; fails when chance
    could not have given them."""
    lines = game_lines(lines)
    dealt = read_deal(lines, cards, faces)
    cards = len(dealt)
    memorise = lines.index("message " + MEMORISE_TEXT)
    kind = faces or _kind(lines[:memorise])
    prompt = _index(lines, "prompt shown", "prompt")
    shown = [picture(t) for t in lines[memorise:prompt + 1] if picture(t)]
    emptied = [place for place, stock in shown if stock == EMPTY]
    require(len(emptied) == 2 * MOVES[cards],
            f"{len(emptied) // 2} moves blinked, {MOVES[cards]} expected with {cards} cards")
    moves = list(zip(emptied[0::2], emptied[1::2]))
    for a, b in moves:
        require(a != b and 1 <= a <= cards and 1 <= b <= cards,
                f"a move between places {a} and {b} with {cards} cards")
    target = [stock for place, stock in shown if place == 0]
    require(len(target) == 1, f"the target place changed {len(target)} times before the prompt")
    value = face_value(target[0], kind)
    require(value in dealt.values(), f"the target shows P{target[0]:02d}, not a face of the deal")
    return Chance(dealt, moves, value, kind)


def target_place(lines, cards=None):
    """The table place that holds the target, from the trace of a play from
    its start to its prompt."""
    return read_chance(lines, cards).target_place()


def guesses_in(lines):
    """The places guessed in the play whose trace starts at lines[0], as the
    trace shows them: each table face turned up, with its cue, once the
    guess is awaited."""
    lines = game_lines(lines)
    prompt = _index(lines, "prompt shown", "prompt")
    places = []
    for before, text in zip(lines[prompt:], lines[prompt + 1:]):
        if text == "prompt hidden":
            break
        shown = picture(text)
        if before == "cue k00.wav" and shown and shown[0] != 0:
            places.append(shown[0])
    return places


def _index(lines, wanted, what):
    try:
        return lines.index(wanted)
    except ValueError:
        raise Failure(f"no {what} in the play's trace: {lines[:12]}") from None


# ---------------------------------------------------------------------------
# The lines the rules give


class SeriesModel:
    """Writes the lines of a series play by play, with "wait over" after
    each wait when waits is true. A play's lines run from its start to the
    line before the next play's start (or to the rating), leaving out the
    "wait over" of the play's last wait, which may not have come yet."""

    def __init__(self, cards, speed, faces="numbers", waits=False):
        self.cards, self.speed, self.faces, self.waits = cards, speed, faces, waits
        self.hits = 0

    def pause(self, ms):
        return [f"pause {ms}"] + ([WAIT_OVER] if self.waits else [])

    def message(self, text):
        return ["message " + text] + ([WAIT_OVER] if self.waits else [])

    def face(self, place, value):
        return picture_line(place, face_stock(value, self.faces))

    def deal(self, number, dealt):
        """A play's lines from its start to its memorise message."""
        lines = [f"{menu} disabled" for menu in SETTING_MENUS]
        lines += [picture_line(0, EMPTY_TARGET)] + [picture_line(k, EMPTY) for k in range(1, 6)]
        lines += [f"L1 {self.hits}", f"L2 {number}", "reseed"]
        for k in range(1, self.cards + 1):
            lines += ["cue k00.wav", *self.pause(200), self.face(k, dealt[k])]
        return lines + [*self.pause(500), "message " + MEMORISE_TEXT]

    def play(self, number, chance, clicks):
        """The lines of play number (1 to 5); clicks are the places clicked
        once the guess is awaited, in order, the last one the find. A click
        out of play or on a place already missed is no guess."""
        slots = dict(chance.faces)
        lines = self.deal(number, slots) + ([WAIT_OVER] if self.waits else [])
        for k in range(1, self.cards + 1):
            lines += (self.pause(200) if k > 1 else []) + ["cue k00.wav", picture_line(k, BACK)]
        lines += ["reseed"]
        step = self.pause(STEP_PAUSE[self.speed])
        for a, b in chance.moves:
            slots[a], slots[b] = slots[b], slots[a]
            lines += [*self.pause(MOVE_PAUSE[self.cards]), "cue k00.wav", picture_line(a, EMPTY),
                      *step, "cue k00.wav", picture_line(b, EMPTY),
                      *step, "cue k00.wav", picture_line(a, BACK),
                      *step, "cue k00.wav", picture_line(b, BACK)]
        lines += [*self.pause(900), "reseed", "cue k00.wav", self.face(0, chance.target),
                  "prompt shown"]
        return lines + self.guesses(number, slots, chance.target, clicks)

    def guesses(self, number, slots, target, clicks):
        lines, tried = [], set()
        for index, k in enumerate(clicks):
            if k > self.cards or k in tried:
                continue  # not a guess: no cue, no change
            lines += ["cue k00.wav", self.face(k, slots[k])]
            if slots[k] != target:
                lines += ["cue k02.wav", *self.message(MISS)]
                tried.add(k)
                continue
            if index != len(clicks) - 1:
                raise Failure(f"the test's clicks {clicks} go on after the find")
            if not tried:
                self.hits += 1
                lines += ["cue k01.wav", *self.message(FIRST_TRY_FIND)]
            else:
                lines += ["cue k04.wav", *self.message(LATER_FIND)]
            lines += ["prompt hidden"]
            if len(tried) == self.cards - 1:
                lines += ["cue k03.wav", *self.message(TOO_MANY_TRIES)]
            lines += [f"L1 {self.hits}", "cue k00.wav"]
            lines += [self.face(p, slots[p]) for p in range(1, self.cards + 1)]
            if number < PLAYS:
                return lines + [*self.pause(300), *self.message(PLAY_OVER_TEXT), "pause 900"]
            lines += [f"{menu} enabled" for menu in SETTING_MENUS]
            return lines + [*self.pause(800), "cue k03.wav", "message " + rating_text(self.hits)]
        raise Failure(f"the clicks {clicks} never found the target")


# ---------------------------------------------------------------------------
# Checks


def game_lines(lines):
    """The game's own lines of a trace, without what a front end tells of
    its widgets."""
    return [text for text in lines if text not in FRONT_END_LINES]


def has_waits(lines):
    """Whether the front end writes "wait over" at the end of each wait."""
    return WAIT_OVER in lines


def check_deal(lines, start, number, cards, hits_before):
    """Compares the trace from index start (a play's start) up to its
    memorise message with the deal the rules give for its faces."""
    game = _GameView(lines, start)
    model = SeriesModel(cards, "slow", _kind(game.texts), has_waits(lines))
    model.hits = hits_before
    expected = model.deal(number, read_deal(game.texts, cards))
    compare(game.texts[:len(expected)], expected, f"the deal of play {number}", start)


def check_play(lines, start, number, cards, speed, hits_before, clicks, faces=None,
               through=None):
    """Compares the trace from index start (the play's "mnuSTART disabled")
    with the lines the rules give for the play's chance and the clicks made
    (the places clicked once its guess was awaited, the last one the find;
    None: the guesses the trace shows). Up to a line of the model
    (inclusive) when through is given, otherwise the whole play; returns
    (index in lines after the play, first-try finds after it)."""
    game = _GameView(lines, start)
    chance = read_chance(game.texts, cards, faces)
    model = SeriesModel(cards, speed, chance.kind, has_waits(lines))
    model.hits = hits_before
    expected = model.play(number, chance, guesses_in(game.texts) if clicks is None else clicks)
    if through is not None:
        expected = expected[:_index(expected, through, repr(through)) + 1]
    got = game.texts[:len(expected)]
    if len(got) < len(expected) and got == expected[:len(got)]:
        raise Failure(f"play {number}: the trace ends after {len(got)} of its "
                      f"{len(expected)} lines, next expected {expected[len(got)]!r}")
    compare(got, expected, f"play {number}", start)
    used = len(expected)
    if model.waits and through is None and game.texts[used:used + 1] == [WAIT_OVER]:
        used += 1  # the end of the play's last wait
    return game.end(used), model.hits


def check_series(lines, cards, speed, clicks_per_play=None, faces=None):
    """Compares the trace of a whole series (from its first line, the start
    command's, to the rating message) with the model, play by play; clicks
    per play as check_play takes them (None: as the trace shows them).
    Returns the first-try finds."""
    starts = [i for i, text in enumerate(lines) if text == "mnuSTART disabled"]
    require(len(starts) == PLAYS, f"{len(starts)} plays started in the series, not {PLAYS}")
    require(starts[0] == 0, f"the series' trace begins with {lines[:starts[0]]}")
    hits = 0
    for number, begin in enumerate(starts, start=1):
        clicks = clicks_per_play[number - 1] if clicks_per_play is not None else None
        end, hits = check_play(lines, begin, number, cards, speed, hits, clicks, faces)
        following = starts[number] if number < PLAYS else len(lines)
        rest = game_lines(lines[end:following])
        require(not rest, f"play {number}: lines after its end: {rest}")
    return hits


def pauses_of_play(cards, speed):
    """The pauses of one play whose first guess finds the target, from its
    start to its play-over message, in their order."""
    chance = Chance({k: k for k in range(1, cards + 1)}, [(1, 2)] * MOVES[cards])
    chance.target = chance.slots[1]
    lines = SeriesModel(cards, speed).play(1, chance, [1])
    lines = lines[:lines.index("message " + PLAY_OVER_TEXT)]
    return [int(t.split()[1]) for t in lines if t.startswith("pause ")]


def check_pauses(trace, start=0, end=None, slack_ms=3):
    """No pause was cut short: the line after each 'pause N' came at least N
    ms after it, by the program's (or the console's) own clock."""
    lines = [line for line in trace[start:end] if line.text not in FRONT_END_LINES]
    for before, after in zip(lines, lines[1:]):
        if before.text.startswith("pause "):
            wanted = int(before.text.split()[1])
            took = (_stamp(after) - _stamp(before)) * 1000
            if took < wanted - slack_ms:
                raise Failure(f"'{before.text}' lasted {took:.0f} ms before {after.text!r}")


def _stamp(line):
    for name in ("page_at", "program_at", "read_at"):
        value = getattr(line, name, None)
        if value is not None:
            return value
    raise Failure(f"no time stamp on {line!r}")


def _kind(texts):
    """The kind of the first table face in texts."""
    first = next((stock for place, stock in filter(None, map(picture, texts))
                  if place != 0 and face_value(stock) is not None), None)
    require(first is not None, f"no face in the deal: {texts[:12]}")
    return faces_of(first)


def compare(observed, expected, what, offset=0):
    """Fails at the first line where observed and expected part."""
    if observed == expected:
        return
    at = next((i for i, (a, b) in enumerate(zip(observed, expected)) if a != b),
              min(len(observed), len(expected)))
    raise Failure(f"{what}: line {at} (of the game's lines from {offset}) is "
                  f"{observed[at:at + 3]!r}, the rules give {expected[at:at + 3]!r} "
                  f"(after {observed[max(0, at - 3):at]!r})")


class _GameView:
    """The game's own lines of a trace from index start on, with the way
    back to the trace's indices."""

    def __init__(self, lines, start):
        self.indices = [i for i in range(start, len(lines)) if lines[i] not in FRONT_END_LINES]
        self.texts = [lines[i] for i in self.indices]

    def end(self, used):
        """The trace index after the first used game lines (used > 0)."""
        return self.indices[used - 1] + 1
