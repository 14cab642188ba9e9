"""The whole trace a play must give, line for line, built from the rules of
the game and the chance draws that the trace itself shows (the faces of the
deal, the pair of each exchange, the target) and the guesses the test
made. A page that skips, doubles or reorders a step, or cuts a pause short,
shows here."""

from dataclasses import dataclass

from harness import Failure
from program import MEMORISE_TEXT, PLAY_OVER_TEXT, RATING_PREFIX, face_value, stock_number

MISS = "ハズレ！"
FIRST_TRY_FIND = "スゴイ！一発・発見！"
LATER_FIND = "発見です。"
TOO_MANY = "ちょっと…かかりすぎ！"
RATINGS = [  # by Hits, best first
    ("オール正解なんてスゴイ！", "記憶力バツグンですね！！"),
    ("かなり記憶力が良さそう！", "さらなる精進を！"),
    ("まずまずのレベルですね。", "次回はもっと上を狙おう！"),
    ("うーん、苦しんでますねえ…。", "もう少し頑張りましょう！"),
    ("すべて不正解なんてスゴイ！", "…次回は頑張ってね。(^^;"),
]
MOVES = {3: (6, 850), 4: (8, 650), 5: (9, 450)}  # cards: moves, move pause
STEP_PAUSE = {"slow": 600, "normal": 400, "fast": 200}
SETTINGS_MENUS = ("mnuSTART", "mnuGARA", "mnuKAZU", "mnuSPEED")


def rating_text(hits):
    row = 0 if hits == 5 else 1 if hits > 3 else 2 if hits > 1 else 3 if hits > 0 else 4
    return RATING_PREFIX + "\nおつかれさまでした！\n \n" + "\n".join(RATINGS[row])


@dataclass
class Draws:
    """The chance draws of one play, as its trace shows them."""
    faces: dict  # place -> card value dealt there
    pairs: list  # (a, b) of each exchange, in order
    target: int  # the target's card value


def face_line(place, value):
    return f"Pic{place} P{value + 7:02d}"


def read_draws(lines, cards):
    """The draws of the play whose trace starts at lines[0] ("mnuSTART
    disabled")."""
    faces, pairs, blink, target = {}, [], [], None
    for text in lines:
        picture = stock_number(text)
        if picture is None:
            continue
        place, stock = picture
        if place == 0 and face_value(stock) is not None:
            target = face_value(stock)
            break
        if len(faces) < cards and face_value(stock) is not None:
            faces[place] = face_value(stock)
        elif stock == 6 and len(faces) == cards:
            blink.append(place)
            if len(blink) == 2:
                pairs.append(tuple(blink))
                blink = []
    if target is None or len(faces) < cards:
        raise Failure(f"the play's trace shows no whole deal and target: {lines[:40]}")
    return Draws(faces, pairs, target)


def deal_lines(number, cards, hits_before, faces):
    """A play's lines from its start to the memorise message."""
    out = [f"{menu} disabled" for menu in SETTINGS_MENUS]
    out += ["Pic0 P07"] + [f"Pic{k} P06" for k in range(1, 6)]
    out += [f"L1 {hits_before}", f"L2 {number}", "reseed"]
    for k in range(1, cards + 1):
        out += ["cue k00.wav", "pause 200", face_line(k, faces[k])]
    return out + ["pause 500", "message " + MEMORISE_TEXT]


def play_lines(number, cards, speed, hits_before, draws, guesses, plays=5):
    """The trace of play `number` of a series: from the start to the next
    play's start (or the rating); guesses are the places clicked, in order,
    the last one the find."""
    moves, move_pause = MOVES[cards]
    step = STEP_PAUSE[speed]
    slots = dict(draws.faces)
    out = deal_lines(number, cards, hits_before, slots)
    for k in range(1, cards + 1):
        out += ["cue k00.wav", f"Pic{k} P00"] + (["pause 200"] if k < cards else [])
    out += ["reseed"]
    for a, b in draws.pairs:
        out += [f"pause {move_pause}", "cue k00.wav", f"Pic{a} P06", f"pause {step}",
                "cue k00.wav", f"Pic{b} P06", f"pause {step}", "cue k00.wav", f"Pic{a} P00",
                f"pause {step}", "cue k00.wav", f"Pic{b} P00"]
        slots[a], slots[b] = slots[b], slots[a]
    out += ["pause 900", "reseed", "cue k00.wav", f"Pic0 P{draws.target + 7:02d}", "prompt shown"]
    misses = 0
    for index, place in enumerate(guesses):
        out += ["cue k00.wav", face_line(place, slots[place])]
        last = index == len(guesses) - 1
        if slots[place] == draws.target:
            if not last:
                raise Failure(f"the test's guesses {guesses} go on after the find")
            out += (["cue k01.wav", "message " + FIRST_TRY_FIND] if misses == 0
                    else ["cue k04.wav", "message " + LATER_FIND])
        else:
            if last:
                raise Failure(f"the test's guesses {guesses} end without the find")
            out += ["cue k02.wav", "message " + MISS]
            misses += 1
    hits = hits_before + (misses == 0)
    out += ["prompt hidden"]
    if misses == cards - 1:
        out += ["cue k03.wav", "message " + TOO_MANY]
    out += [f"L1 {hits}", "cue k00.wav"] + [face_line(k, slots[k]) for k in range(1, cards + 1)]
    if number < plays:
        out += ["pause 300", "message " + PLAY_OVER_TEXT, "pause 900"]
    else:
        out += [f"{menu} enabled" for menu in SETTINGS_MENUS]
        out += ["pause 800", "cue k03.wav", "message " + rating_text(hits)]
    return out, hits


def moves_of(cards):
    return MOVES[cards][0]


def check_play(lines, start, number, cards, speed, hits_before, guesses, plays=5):
    """Compares the trace from index start with the play's expected lines;
    returns (index after the play, hits after it)."""
    draws = read_draws(lines[start:], cards)
    if len(draws.pairs) != moves_of(cards):
        raise Failure(f"play {number}: {len(draws.pairs)} exchanges in the trace, "
                      f"{moves_of(cards)} expected for {cards} cards")
    expected, hits = play_lines(number, cards, speed, hits_before, draws, guesses, plays)
    got = lines[start:start + len(expected)]
    for index, (want, have) in enumerate(zip(expected, got)):
        if want != have:
            context = "\n  ".join(got[max(0, index - 4):index + 3])
            raise Failure(f"play {number}, trace line {start + index}: {have!r}, expected "
                          f"{want!r}; around it:\n  {context}")
    if len(got) < len(expected):
        raise Failure(f"play {number}: the trace ends after {len(got)} of its "
                      f"{len(expected)} lines, next expected {expected[len(got)]!r}")
    return start + len(expected), hits


def check_pauses(trace, start=0, end=None, slack_ms=3):
    """No pause was cut short: the line after each 'pause N' came at least N
    ms after it, by the console's own clock."""
    lines = trace[start:end]
    for before, after in zip(lines, lines[1:]):
        if before.text.startswith("pause "):
            wanted = int(before.text.split()[1])
            took = (after.page_at - before.page_at) * 1000
            if took < wanted - slack_ms:
                raise Failure(f"'{before.text}' lasted {took:.0f} ms before {after.text!r}")


def check_wait_ends(all_lines):
    """In the whole trace (the ends of the waits kept), each pause and each
    message ends once, before anything else happens: its line is followed
    at once by "wait over", and "wait over" follows nothing else. For a
    series played to its end, whose every wait ended."""
    for index, text in enumerate(all_lines):
        waits = text.startswith(("pause ", "message "))
        ended = index + 1 < len(all_lines) and all_lines[index + 1] == "wait over"
        if waits and not ended:
            raise Failure(f"trace line {index}: {text!r} is followed by "
                          f"{all_lines[index + 1:index + 2]}, not by its end")
        if text == "wait over" and (index == 0 or not all_lines[index - 1].startswith(
                ("pause ", "message "))):
            raise Failure(f"trace line {index}: a wait ended after "
                          f"{all_lines[max(0, index - 1):index]}, which is no wait")
