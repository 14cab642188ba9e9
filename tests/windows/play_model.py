"""The trace a series must leave, line for line, rebuilt from the rules of
the game: what the player did (the places clicked in each play) and what
chance decided (the deal, the pairs of each move, the target), the latter
read from the trace itself and checked for what chance may give. Anything
else that differs (a pause, a cue, a counter, a message, the order of two
lines) is a fault of the program."""

import re
from dataclasses import dataclass, field

from harness import Failure, require
from program import MEMORISE_TEXT, PLAY_OVER_TEXT

FIRST_TRY_FIND = "スゴイ！一発・発見！"
LATER_FIND = "発見です。"
MISS = "ハズレ！"
TOO_MANY_TRIES = "ちょっと…かかりすぎ！"
SERIES_OVER = "全プレイ終了。\nおつかれさまでした！\n \n"
RATINGS = {  # by first-try finds
    5: "オール正解なんてスゴイ！\n記憶力バツグンですね！！",
    4: "かなり記憶力が良さそう！\nさらなる精進を！",
    3: "まずまずのレベルですね。\n次回はもっと上を狙おう！",
    2: "まずまずのレベルですね。\n次回はもっと上を狙おう！",
    1: "うーん、苦しんでますねえ…。\nもう少し頑張りましょう！",
    0: "すべて不正解なんてスゴイ！\n…次回は頑張ってね。(^^;",
}
PLAYS = 5
MOVES = {3: 6, 4: 8, 5: 9}
MOVE_PAUSE = {3: 850, 4: 650, 5: 450}
STEP_PAUSE = {"slow": 600, "normal": 400, "fast": 200}
SETTING_MENUS = ("mnuSTART", "mnuGARA", "mnuKAZU", "mnuSPEED")
WAIT_OVER = "wait over"

_PICTURE = re.compile(r"^Pic([0-5]) P(\d\d)$")


def rating_text(hits):
    return SERIES_OVER + RATINGS[hits]


def face_stock(value, faces):
    """The stock look of a card value's face: P08..P12 numbers, P01..P05
    illustrations."""
    return f"P{value + 7:02d}" if faces == "numbers" else f"P{value:02d}"


def face_value(stock, faces):
    first = 8 if faces == "numbers" else 1
    return stock - first + 1 if first <= stock < first + 5 else None


@dataclass
class Chance:
    """What chance decided in one play."""
    faces: dict = field(default_factory=dict)  # table place -> card value shown in the deal
    moves: list = field(default_factory=list)  # (first place, second place) of each move
    target: int = 0  # the card value of the target


def read_chance(lines, cards, faces):
    """The deal, the moves and the target of the play whose trace starts at
    lines[0], as the trace shows them; fails when chance could not have
    given them."""
    chance = Chance()
    memorise = _index(lines, "message " + MEMORISE_TEXT, "the memorise message")
    prompt = _index(lines, "prompt shown", "the prompt")
    for text in lines[:memorise]:
        match = _PICTURE.match(text)
        if match and match.group(1) != "0":
            value = face_value(int(match.group(2)), faces)
            if value is not None:
                chance.faces[int(match.group(1))] = value
    require(sorted(chance.faces) == list(range(1, cards + 1)),
            f"the deal showed faces at places {sorted(chance.faces)}, not 1 to {cards}")
    require(len(set(chance.faces.values())) == cards,
            f"the deal showed a card value twice: {chance.faces}")
    emptied = [int(m.group(1)) for m in map(_PICTURE.match, lines[memorise:prompt])
               if m and m.group(2) == "06"]
    require(len(emptied) == 2 * MOVES[cards],
            f"{len(emptied) // 2} moves blinked, {MOVES[cards]} expected with {cards} cards")
    chance.moves = list(zip(emptied[0::2], emptied[1::2]))
    for a, b in chance.moves:
        require(a != b and 1 <= a <= cards and 1 <= b <= cards,
                f"a move between places {a} and {b} with {cards} cards")
    target = [m for m in map(_PICTURE.match, lines[memorise:prompt + 1]) if m and m.group(1) == "0"]
    require(len(target) == 1, f"the target place changed {len(target)} times before the prompt")
    chance.target = face_value(int(target[0].group(2)), faces)
    require(chance.target is not None, f"the target shows {target[0].group(0)}, not a face")
    return chance


def _index(lines, wanted, what):
    try:
        return lines.index(wanted)
    except ValueError:
        raise Failure(f"no {what} in the play's trace") from None


class SeriesModel:
    """Writes the lines of a series play by play."""

    def __init__(self, cards, speed, faces="numbers"):
        self.cards, self.speed, self.faces = cards, speed, faces
        self.hits = 0

    def play(self, number, chance, clicks):
        """The lines of play number (1 to 5) from its start to the line
        before the next play's start (or to the rating)."""
        slots = dict(chance.faces)
        lines = [f"{menu} disabled" for menu in SETTING_MENUS]
        lines += ["Pic0 P07"] + [f"Pic{k} P06" for k in range(1, 6)]
        lines += [f"L1 {self.hits}", f"L2 {number}", "reseed"]
        for k in range(1, self.cards + 1):
            lines += ["cue k00.wav", "pause 200", f"Pic{k} {self.face(slots[k])}"]
        lines += ["pause 500", "message " + MEMORISE_TEXT]
        for k in range(1, self.cards + 1):
            lines += (["pause 200"] if k > 1 else []) + ["cue k00.wav", f"Pic{k} P00"]
        lines += ["reseed"]
        step = f"pause {STEP_PAUSE[self.speed]}"
        for a, b in chance.moves:
            slots[a], slots[b] = slots[b], slots[a]
            lines += [f"pause {MOVE_PAUSE[self.cards]}",
                      "cue k00.wav", f"Pic{a} P06", step, "cue k00.wav", f"Pic{b} P06", step,
                      "cue k00.wav", f"Pic{a} P00", step, "cue k00.wav", f"Pic{b} P00"]
        lines += ["pause 900", "reseed", "cue k00.wav", f"Pic0 {self.face(chance.target)}",
                  "prompt shown"]
        lines += self.guesses(number, slots, chance.target, clicks)
        return lines

    def guesses(self, number, slots, target, clicks):
        lines, tried = [], set()
        for k in clicks:
            if k > self.cards or k in tried:
                continue  # not a guess: no cue, no change
            lines += ["cue k00.wav", f"Pic{k} {self.face(slots[k])}"]
            if slots[k] != target:
                lines += ["cue k02.wav", "message " + MISS]
                tried.add(k)
                continue
            if not tried:
                self.hits += 1
                lines += ["cue k01.wav", "message " + FIRST_TRY_FIND]
            else:
                lines += ["cue k04.wav", "message " + LATER_FIND]
            lines += ["prompt hidden"]
            if len(tried) == self.cards - 1:
                lines += ["cue k03.wav", "message " + TOO_MANY_TRIES]
            lines += [f"L1 {self.hits}", "cue k00.wav"]
            lines += [f"Pic{p} {self.face(slots[p])}" for p in range(1, self.cards + 1)]
            if number < PLAYS:
                return lines + ["pause 300", "message " + PLAY_OVER_TEXT, "pause 900"]
            lines += [f"{menu} enabled" for menu in SETTING_MENUS]
            return lines + ["pause 800", "cue k03.wav", "message " + rating_text(self.hits)]
        raise Failure(f"the clicks {clicks} never found the target")

    def face(self, value):
        return face_stock(value, self.faces)


def check_series(lines, cards, speed, clicks_per_play, faces="numbers"):
    """Compares the trace of a whole series (from its first line, the start
    command's, to the rating message) with the model, play by play; returns
    the first-try finds."""
    model = SeriesModel(cards, speed, faces)
    starts = [i for i, text in enumerate(lines) if text == "mnuSTART disabled"]
    require(len(starts) == PLAYS, f"{len(starts)} plays started in the series, not {PLAYS}")
    require(starts[0] == 0, f"the series' trace begins with {lines[:starts[0]]}")
    for number, begin in enumerate(starts, start=1):
        end = starts[number] if number < PLAYS else len(lines)
        observed = lines[begin:end]
        chance = read_chance(observed, cards, faces)
        expected = model.play(number, chance, clicks_per_play[number - 1])
        compare(observed, expected, f"play {number}")
    return model.hits


def compare(observed, expected, what):
    """Fails at the first line where observed and expected part. The rules
    write no "wait over" (the program's mark of a wait's end): those lines
    are left out of observed."""
    observed = [text for text in observed if text != WAIT_OVER]
    if observed == expected:
        return
    at = next((i for i, (a, b) in enumerate(zip(observed, expected)) if a != b),
              min(len(observed), len(expected)))
    raise Failure(f"{what}: line {at} is {observed[at:at + 3]!r}, the rules give "
                  f"{expected[at:at + 3]!r} (after {observed[max(0, at - 3):at]!r})")
