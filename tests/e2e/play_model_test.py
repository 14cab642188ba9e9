#!/usr/bin/env python3
"""The play model against whole series as two front ends traced them: the
Linux program's (which writes the end of every wait and its boxes' own
lines) and the page's (which writes neither). Each is a series the model
must take; each fault a front end could make, written into either, must
fail it: every end-to-end suite leans on the model to see those faults."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import Failure  # noqa: E402
import play_model as model  # noqa: E402
from program import read_trace  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "testdata")
# (trace, cards, speed, first-try finds, places clicked in each play)
SERIES = {
    "qt": ("qt_series_3_fast.trace", 3, "fast", 5, [[3], [2], [2], [1], [1]]),
    "page": ("page_series_5_fast.trace", 5, "fast", 1,
             [[1, 4], [5], [1, 3, 4, 5, 2], [1, 4], [1, 2, 3]]),
}


def series(name):
    trace, cards, speed, _, _ = SERIES[name]
    return [line.text for line in read_trace(os.path.join(DATA, trace))], cards, speed


def nth(lines, wanted, n=0):
    """The index of the nth line that matches wanted (a text or a predicate)."""
    matches = wanted if callable(wanted) else (lambda text: text == wanted)
    return [i for i, text in enumerate(lines) if matches(text)][n]


def with_waits(lines):
    """The page's series as it reads once the page too writes the end of
    each wait: "wait over" after every pause and every message."""
    out = []
    for text in lines:
        out.append(text)
        if text.startswith(("pause ", "message ")):
            out.append(model.WAIT_OVER)
    return out


def replaced(lines, index, *new):
    return lines[:index] + list(new) + lines[index + 1:]


def dropped(lines, index):
    return lines[:index] + lines[index + 1:]


def swapped(lines, index):
    return lines[:index] + [lines[index + 1], lines[index]] + lines[index + 2:]


# Faults as a front end could make them: (what, a change of the lines).
FAULTS = [
    ("a pause cut short", lambda l: replaced(l, nth(l, "pause 200", 3), "pause 100")),
    ("a pause left out", lambda l: dropped(l, nth(l, lambda t: t.startswith("pause 9")))),
    ("a card turned before its cue", lambda l: swapped(l, nth(l, "cue k00.wav", 9))),
    ("a guess kept from the shuffle",
     lambda l: l[:nth(l, "prompt shown")] + ["cue k00.wav", "Pic1 P08"] + l[nth(l, "prompt shown"):]),
    ("a play dealt in the middle of a guess",
     lambda l: l[:nth(l, "prompt shown") + 1] + l[:nth(l, "prompt shown") + 1]
     + l[nth(l, "prompt shown") + 1:]),
    ("a first-try find not counted",
     lambda l: replaced(l, nth(l, lambda t: t.startswith("L1 1")), "L1 0")),
    ("the end-of-play message twice",
     lambda l: l[:nth(l, "message " + model.PLAY_OVER_TEXT) + 1]
     + l[nth(l, "message " + model.PLAY_OVER_TEXT):]),
    ("a setting changed during the series",
     lambda l: l[:nth(l, "prompt shown") + 1] + ["mnuSOKU(0) checked"]
     + l[nth(l, "prompt shown") + 1:]),
    ("the settings enabled before the rating",
     lambda l: dropped(l, nth(l, "mnuSPEED enabled"))),
    ("the wrong rating",
     lambda l: replaced(l, nth(l, lambda t: t.startswith("message " + model.RATING_PREFIX)),
                        "message " + model.rating_text(0))),
]
# Faults in the ends of waits, for a front end that writes them.
WAIT_FAULTS = [
    ("the end of a pause missing", lambda l: dropped(l, nth(l, model.WAIT_OVER, 7))),
    ("the end of the memorise message missing",
     lambda l: dropped(l, next(i for i in range(nth(l, "message " + model.MEMORISE_TEXT), len(l))
                               if l[i] == model.WAIT_OVER))),
    ("an end of a wait after the prompt, which is none",
     lambda l: l[:nth(l, "prompt shown") + 1] + [model.WAIT_OVER] + l[nth(l, "prompt shown") + 1:]),
    ("a pause ended before it began", lambda l: swapped(l, nth(l, "pause 900"))),
]


class PlayModel(unittest.TestCase):
    def test_the_ends_of_waits_stand_where_the_linux_program_writes_them(self):
        lines, _, _ = series("qt")
        game = model.game_lines(lines)
        self.assertEqual(with_waits([t for t in game if t != model.WAIT_OVER]), game)

    def test_takes_each_series_as_traced_with_the_clicks_made_or_as_the_trace_shows_them(self):
        for name, (_, _, _, hits, clicks) in SERIES.items():
            lines, cards, speed = series(name)
            for variant, traced in (("as traced", lines), ("with waits", with_waits(lines)),
                                    ("without waits", [t for t in lines if t != model.WAIT_OVER])):
                if name == "qt" and variant == "with waits":
                    continue  # it has them
                for given in (clicks, None):
                    with self.subTest(series=name, variant=variant, clicks=given):
                        self.assertEqual(model.check_series(traced, cards, speed, given), hits)

    def test_reads_the_chance_of_each_play(self):
        lines, cards, _ = series("page")
        starts = [i for i, text in enumerate(lines) if text == "mnuSTART disabled"]
        for number, start in enumerate(starts, start=1):
            with self.subTest(play=number):
                chance = model.read_chance(lines[start:], cards)
                self.assertEqual(sorted(chance.faces.values()), list(range(1, cards + 1)))
                self.assertEqual(len(chance.moves), model.MOVES[cards])
                self.assertEqual(chance.target_place(), SERIES["page"][4][number - 1][-1])

    def test_fails_each_fault_of_a_front_end(self):
        for name in SERIES:
            lines, cards, speed = series(name)
            waited = lines if name == "qt" else with_waits(lines)
            cases = [(what, change, lines) for what, change in FAULTS]
            cases += [(what + ", with waits", change, waited) for what, change in WAIT_FAULTS]
            if name == "page":
                cases += [(what + ", with waits", change, waited) for what, change in FAULTS]
            for what, change, traced in cases:
                with self.subTest(series=name, fault=what):
                    faulty = change(traced)
                    self.assertNotEqual(faulty, traced)
                    with self.assertRaises(Failure):
                        model.check_series(faulty, cards, speed, SERIES[name][4])
                    with self.assertRaises(Failure):
                        model.check_series(faulty, cards, speed)

    def test_fails_clicks_other_than_those_the_trace_shows(self):
        lines, cards, speed = series("page")
        clicks = [list(c) for c in SERIES["page"][4]]
        clicks[1] = [1, 5]  # a miss the play never had
        with self.assertRaises(Failure):
            model.check_series(lines, cards, speed, clicks)


if __name__ == "__main__":
    unittest.main()
