#!/usr/bin/env python3
"""How loud the shipped sound cues are as heard, and whether the script that
composes them makes exactly those files.

Loudness is the A-weighted RMS level of the whole cue, in dB relative to a
full-scale square wave (a full-scale sine reads -3.0). The weighting is the
IEC 61672-1 analog filter, four real poles and four zeros at 0 Hz, turned
digital by the bilinear transform with each pole prewarped to its own
frequency. The filter is checked against the standard's table before any
cue is measured, so a wrong filter fails here rather than passing wrong
figures.

    cue_loudness_test.py --cues DIR                   levels of DIR/k0*.wav
    cue_loudness_test.py --cues DIR --script SCRIPT   SCRIPT makes DIR's files
"""

import argparse
import cmath
import filecmp
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

SKIPPED = 77
CUES = [f"k0{i}" for i in range(5)]
CARD_FLIP = "k00"
ANNOUNCEMENTS = CUES[1:]
FULL_SCALE = 32768

# IEC 61672-1 pole frequencies of the A-weighting, in Hz: a double pole at
# f1, single poles at f2 and f3, a double pole at f4; four zeros at 0 Hz.
F1, F2, F3, F4 = 20.598997, 107.65265, 737.86223, 12194.217


class AWeighting:
    """The A-weighting as six first-order sections, unity gain at 1 kHz."""

    def __init__(self, rate):
        k = 2.0 * rate
        self.sections = []
        for f, high_pass in ((F1, True), (F1, True), (F2, True), (F3, True),
                             (F4, False), (F4, False)):
            p = k * math.tan(math.pi * f / rate)  # prewarped pole, rad/s
            # s/(s+p) or p/(s+p) with s = k(1 - 1/z)/(1 + 1/z)
            b0, b1 = (k, -k) if high_pass else (p, p)
            self.sections.append((b0 / (k + p), b1 / (k + p), (p - k) / (k + p)))
        self.gain = 1.0 / abs(self.response(1000.0, rate))

    def response(self, frequency, rate):
        z1 = cmath.exp(-2j * math.pi * frequency / rate)  # 1/z on the unit circle
        h = 1.0
        for b0, b1, a1 in self.sections:
            h *= (b0 + b1 * z1) / (1.0 + a1 * z1)
        return h

    def apply(self, samples):
        out = [s * self.gain for s in samples]
        for b0, b1, a1 in self.sections:
            x1 = y1 = 0.0
            for i, x in enumerate(out):
                y1 = b0 * x + b1 * x1 - a1 * y1
                x1 = x
                out[i] = y1
        return out


def level_db(samples):
    power = sum(s * s for s in samples) / max(1, len(samples))
    return 10.0 * math.log10(power) if power > 0 else -math.inf


def sine(frequency, rate, seconds, amplitude=0.5):
    w = 2.0 * math.pi * frequency / rate
    return [amplitude * math.sin(w * n) for n in range(int(rate * seconds))]


def sounding_spans(samples, rate, floor_db=-40.0, min_gap_ms=2):
    """(begin, end) sample spans where a sound is heard: 1 ms blocks no more
    than 40 dB below the loudest block, split where at least 2 ms in a row
    are quieter than that."""
    block = rate // 1000
    levels = [level_db(samples[i:i + block]) for i in range(0, len(samples), block)]
    floor = max(levels) + floor_db
    spans, quiet = [], min_gap_ms
    for i, level in enumerate(levels):
        if level < floor:
            quiet += 1
            continue
        if quiet >= min_gap_ms:
            spans.append([i * block, 0])
        spans[-1][1] = min((i + 1) * block, len(samples))
        quiet = 0
    return [tuple(span) for span in spans]


class Cue:
    def __init__(self, path):
        with wave.open(path, "rb") as w:
            if (w.getnchannels(), w.getsampwidth()) != (1, 2):
                raise ValueError(f"{path}: not 16-bit mono PCM")
            self.rate = w.getframerate()
            frames = w.readframes(w.getnframes())
        self.pcm = struct.unpack(f"<{len(frames) // 2}h", frames)
        self.samples = [s / FULL_SCALE for s in self.pcm]
        self.weighted = AWeighting(self.rate).apply(self.samples)

    def loudness(self, begin=0, end=None):
        return level_db(self.weighted[begin:end])

    def peak(self):
        return max(abs(s) for s in self.pcm)

    def sounds(self):
        return sounding_spans(self.samples, self.rate)


class AWeightingMatchesTheStandard(unittest.TestCase):
    RATE = 48000
    # (Hz, IEC 61672-1 nominal dB, allowed deviation dB). The standard's
    # class 1 tolerance is wider everywhere; the bilinear transform strays
    # most near 10 kHz.
    TABLE = ((1000, 0.0, 0.05), (31.5, -39.4, 0.3), (100, -19.1, 0.2),
             (4000, 1.0, 0.4), (10000, -2.5, 0.8))

    def test_a_sine_reads_its_weighted_level(self):
        weighting = AWeighting(self.RATE)
        for frequency, nominal, allowed in self.TABLE:
            with self.subTest(hz=frequency):
                tone = sine(frequency, self.RATE, 0.5)
                settled = len(tone) // 2  # past the low poles' transient
                weighted = weighting.apply(tone)[settled:]
                gain = level_db(weighted) - level_db(tone[settled:])
                print(f"A-weighting at {frequency:>7} Hz: {gain:+6.2f} dB "
                      f"(standard {nominal:+.1f})")
                self.assertAlmostEqual(gain, nominal, delta=allowed)


class ShippedCues(unittest.TestCase):
    folder = None

    @classmethod
    def setUpClass(cls):
        cls.cues = {name: Cue(os.path.join(cls.folder, name + ".wav")) for name in CUES}
        print("cue   A-weighted dB   peak dB")
        for name, cue in cls.cues.items():
            print(f"{name}   {cue.loudness():+13.1f}   "
                  f"{20 * math.log10(cue.peak() / FULL_SCALE):+7.1f}")

    def test_the_announcement_cues_sound_equally_loud(self):
        levels = {name: self.cues[name].loudness() for name in ANNOUNCEMENTS}
        spread = max(levels.values()) - min(levels.values())
        print(f"spread of the announcement cues: {spread:.1f} dB")
        self.assertLessEqual(spread, 2.0, levels)

    def test_both_taps_of_the_card_flip_are_heard(self):
        cue = self.cues[CARD_FLIP]
        taps = cue.sounds()
        self.assertEqual(len(taps), 2, f"sounding spans {taps}")
        levels = [cue.loudness(begin, end) for begin, end in taps]
        for (begin, end), level in zip(taps, levels):
            print(f"{CARD_FLIP} tap {begin * 1000 / cue.rate:4.1f}-"
                  f"{end * 1000 / cue.rate:4.1f} ms: {level:+.1f} dB A-weighted")
        self.assertLessEqual(abs(levels[0] - levels[1]), 3.0, levels)

    def test_no_sample_is_clipped(self):
        for name, cue in self.cues.items():
            with self.subTest(cue=name):
                self.assertLess(cue.peak(), FULL_SCALE - 1)


class ScriptMakesTheShippedCues(unittest.TestCase):
    folder = None
    script = None

    def make(self, into):
        subprocess.run(["bash", self.script, into], check=True, stdout=subprocess.DEVNULL)

    def test_two_runs_give_the_shipped_files_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            self.make(first)
            self.make(second)
            for name in (c + ".wav" for c in CUES):
                with self.subTest(cue=name):
                    self.assertTrue(filecmp.cmp(os.path.join(first, name),
                                                os.path.join(second, name), shallow=False),
                                    "two runs differ")
                    self.assertTrue(filecmp.cmp(os.path.join(first, name),
                                                os.path.join(self.folder, name), shallow=False),
                                    "the shipped file is not what the script makes")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cues", required=True, help="folder of k00.wav .. k04.wav")
    parser.add_argument("--script", help="the script that composes the cues")
    args = parser.parse_args()
    loader = unittest.TestLoader()
    if args.script:
        if shutil.which("sox") is None:
            print("SKIP: sox is not installed")
            return SKIPPED
        ScriptMakesTheShippedCues.folder = args.cues
        ScriptMakesTheShippedCues.script = args.script
        suite = loader.loadTestsFromTestCase(ScriptMakesTheShippedCues)
    else:
        ShippedCues.folder = args.cues
        suite = unittest.TestSuite([loader.loadTestsFromTestCase(AWeightingMatchesTheStandard),
                                    loader.loadTestsFromTestCase(ShippedCues)])
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
