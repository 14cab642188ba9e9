#!/usr/bin/env python3
"""report.py RESULTS [EARLIER]

Turns the figures that bench/run.sh collected (lines "<figure> <subject>
<value> [<round>]", subject "game", "bare", "timerfd", or "earlier" for a
build of the commit EARLIER) into the closing table: figure, game,
reference, ratio, target, met?, what the reference is, and with EARLIER the
game against that build. Medians over the runs, except the largest pause
error, which is the largest of all runs. Where the figures of two subjects
carry their round, their ratio is the median of the ratios of each round,
so that a round on a busy moment of the machine weighs on both sides alike.
"""

import collections
import statistics
import sys

IDLE_ALLOWANCE_PER_S = 1  # wake-ups a second above the bare window's


# The reference of each row, named in the table.
BARE_WINDOW = "bare window, Japanese captions"


def read(path):
    """The figures by (figure, subject), in the order read, and the rounds
    they were measured in where the line names one."""
    figures = collections.defaultdict(list)
    rounds = collections.defaultdict(dict)
    with open(path, encoding="utf-8") as results:
        for line in results:
            parts = line.split()
            if len(parts) in (3, 4):
                figures[(parts[0], parts[1])].append(float(parts[2]))
            if len(parts) == 4:
                rounds[(parts[0], parts[1])][parts[3]] = float(parts[2])
    return figures, rounds


def paired_ratio(rounds, figure, subject, reference):
    """The median over the rounds of subject / reference in the same round;
    None where no round holds both."""
    mine, theirs = rounds.get((figure, subject), {}), rounds.get((figure, reference), {})
    ratios = [mine[r] / theirs[r] for r in mine if theirs.get(r)]
    return statistics.median(ratios) if ratios else None


def fmt(value, digits):
    return "—" if value is None else f"{value:.{digits}f}"


class Table:
    def __init__(self, figures, rounds=None, earlier=None):
        self.figures = figures
        self.rounds = rounds or {}
        self.earlier = earlier
        self.rows = []

    def value(self, figure, subject, pick=statistics.median):
        values = self.figures.get((figure, subject))
        return pick(values) if values else None

    def runs(self, figure, subject):
        return len(self.figures.get((figure, subject), []))

    def add(self, name, game, reference, digits, target_text, met, ratio=None, runs=0,
            reference_is="—", against_earlier=None):
        if ratio is None and game is not None and reference:
            ratio = game / reference
        row = [
            name,
            fmt(game, digits),
            fmt(reference, digits),
            fmt(ratio, 3),
            target_text,
            "—" if met is None else ("yes" if met else "NO"),
            str(runs),
            reference_is,
        ]
        if self.earlier:
            row.append(fmt(against_earlier, 3))
        self.rows.append(tuple(row))

    def ratio(self, figure, subject, reference):
        paired = paired_ratio(self.rounds, figure, subject, reference)
        if paired is not None:
            return paired
        mine, theirs = self.value(figure, subject), self.value(figure, reference)
        return mine / theirs if mine is not None and theirs else None

    def add_ratio_row(self, name, figure, digits, limit=None, scale=1.0):
        """A figure of the game against the bare window's; limit None: no
        target, the figure only helps to read the others."""
        game, bare = self.value(figure, "game"), self.value(figure, "bare")
        game = None if game is None else game * scale
        bare = None if bare is None else bare * scale
        ratio = self.ratio(figure, "game", "bare")
        met = None if ratio is None or limit is None else ratio <= limit
        target = "—" if limit is None else f"ratio ≤ {limit:g}"
        self.add(name, game, bare, digits, target, met, ratio=ratio,
                 runs=self.runs(figure, "game"), reference_is=BARE_WINDOW,
                 against_earlier=self.ratio(figure, "game", "earlier"))

    def add_sound_memory_row(self, limit):
        """The game's peak RSS against the bare window that also holds one
        audio stream through the game's sound library, opened after its
        first frame: what the game costs besides that library."""
        game, reference = self.value("vmhwm_kib", "game"), self.value("vmhwm_kib", "bare_sound")
        ratio = self.ratio("vmhwm_kib", "game", "bare_sound")
        self.add("  against bare + audio stream (MiB)", None if game is None else game / 1024,
                 None if reference is None else reference / 1024, 1, f"ratio ≤ {limit:g}",
                 None if ratio is None else ratio <= limit, ratio=ratio,
                 runs=self.runs("vmhwm_kib", "bare_sound"),
                 reference_is="bare window + one libpulse stream, corked")

    def add_pause_row(self, name, figure, limit, pick):
        game = self.value(figure, "game", pick)
        reference = self.value(figure, "timerfd", pick)
        met = None if game is None else game <= limit
        self.add(name, game, reference, 3, f"≤ {limit:g} ms", met,
                 runs=self.runs(figure, "game"), reference_is="timerfd pause")

    def add_play_row(self):
        elapsed = self.value("play_elapsed_ms", "game")
        pauses = self.value("play_pauses_ms", "game")
        ratio = elapsed / pauses if elapsed is not None and pauses else None
        met = None if ratio is None else abs(ratio - 1) <= 0.005
        self.add("play animation, 5 cards fast (ms)", elapsed, pauses, 0,
                 "within 0.5 %", met, ratio=ratio, runs=self.runs("play_elapsed_ms", "game"),
                 reference_is="its pauses' sum")

    def add_close_row(self, limit_ms):
        """A close request during the shuffle, to the end of the process."""
        close = self.value("close_ms", "game")
        met = None if close is None else close <= limit_ms
        self.add("close at the shuffle, to exit (ms)", close, None, 0, f"≤ {limit_ms:g} ms", met,
                 runs=self.runs("close_ms", "game"))

    def add_cue_onset_row(self, limit_ms):
        """From the input that starts a cue to its first sound at a null
        sink's monitor, the median over the cues of a run. Its own benchmark
        records cue_onset_median_ms; until it does, the row stays empty."""
        median = self.value("cue_onset_median_ms", "game")
        met = None if median is None else median <= limit_ms
        self.add("cue onset, median (ms)", median, None, 1, f"≤ {limit_ms:g} ms", met,
                 runs=self.runs("cue_onset_median_ms", "game"))

    def add_idle_row(self, name, figure):
        seconds = self.value("idle_window_s", "setting") or 10
        allowance = IDLE_ALLOWANCE_PER_S * seconds
        game, bare = self.value(figure, "game"), self.value("idle", "bare")
        met = None if game is None or bare is None else game <= bare + allowance
        self.add(f"{name} ({seconds:g} s)", game, bare, 0, f"≤ bare + {allowance:g}", met,
                 runs=self.runs(figure, "game"), reference_is="bare window at rest")

    def add_server_rows(self, limit):
        """The sound server while the game is quiet (10 s after its last
        cue), against the server with no game, over the idle window; and
        in how many rounds its sink was suspended at the end."""
        seconds = self.value("idle_window_s", "setting") or 10
        for figure, name, digits in (("server_switches", "sound server, game quiet: switches", 0),
                                     ("server_cpu_ms", "  its processor time (ms)", 1)):
            game, none = self.value(figure, "game"), self.value(figure, "none")
            # Within the share of the server's own figure; a server that
            # sleeps (0) leaves the game one switch a second.
            allowance = None if none is None else max(none * (limit - 1), seconds if
                                                      figure == "server_switches" else 1)
            met = None if game is None or none is None else game <= none + allowance
            self.add(f"{name} ({seconds:g} s)" if digits == 0 else name, game, none, digits,
                     f"≤ {limit:g} × no game", met, runs=self.runs(figure, "game"),
                     reference_is="the server, no game")
        rounds = self.figures.get(("server_suspended", "game"), [])
        reference = self.figures.get(("server_suspended", "none"), [])
        self.add("  sink suspended (rounds)", sum(rounds) if rounds else None,
                 sum(reference) if reference else None, 0, "every round",
                 None if not rounds else all(rounds), runs=len(rounds),
                 reference_is="the server, no game")

    def print(self):
        header = ("figure", "game", "reference", "ratio", "target", "met?", "runs",
                  "reference is") + ((f"vs {self.earlier}",) if self.earlier else ())
        widths = [max(len(row[i]) for row in [header] + self.rows) for i in range(len(header))]
        for row in [header] + self.rows:
            print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def print_start_up_detail(table):
    """Where the start-up time goes: process start to the mapped window, and
    from there to the first frame with content, per program."""
    subjects = [s for s in ("game", "game_without_sound", "earlier", "bare", "bare_sound")
                if table.runs("mapped_ms", s)]
    if not subjects:
        return
    print()
    print("start-up detail (medians): process start to the mapped window and to the first")
    print("frame with content, ms; peak RSS a second later, MiB")
    for subject in subjects:
        mapped = table.value("mapped_ms", subject)
        first = table.value("startup_ms", subject)
        gaps = [f - m for f, m in zip(table.figures[("startup_ms", subject)],
                                      table.figures[("mapped_ms", subject)])]
        peak = table.value("vmhwm_kib", subject)
        print(f"  {subject:<20} mapped {mapped:7.1f}  first frame {first:7.1f}  "
              f"mapped to frame {statistics.median(gaps):6.1f}  "
              f"peak RSS {fmt(None if peak is None else peak / 1024, 1):>6}  runs {len(gaps)}")
    print_halves(table)
    print_steps(table)


def print_halves(table):
    """The first frame's ratio to the bare window over the odd rounds and
    over the even rounds apart: how far two runs of as many rounds as each
    half would disagree."""
    halves = []
    for parity in (1, 0):
        pick = {k: {r: v for r, v in by_round.items() if int(r) % 2 == parity}
                for k, by_round in table.rounds.items()}
        halves.append(paired_ratio(pick, "startup_ms", "game", "bare"))
    if None in halves:
        return
    odd, even = halves
    print(f"  first frame against the bare window, odd rounds {odd:.3f}, even rounds "
          f"{even:.3f}: they differ by {abs(odd / even - 1) * 100:.1f} %")


def print_steps(table):
    """The game's own marks on the way to the first frame (steps, in the
    order of their medians), as ms after the process start."""
    steps = sorted((statistics.median(values), figure[len("step_"):])
                   for (figure, subject), values in table.figures.items()
                   if figure.startswith("step_") and subject == "game")
    if not steps:
        return
    print()
    print("start-up steps of the game (medians, ms after the process start; each step's")
    print("time is since the step before)")
    before = 0.0
    for at, name in steps:
        print(f"  {name:<24} {at:6.1f}  +{at - before:5.1f}")
        before = at


def print_pause_detail(table):
    """The largest pause error of a round, taken over the rounds: less at the
    mercy of one busy moment of the machine than the largest of all."""
    kinds = [k for k in ("game", "timerfd") if table.runs("pause_max_ms", k)]
    if not kinds:
        return
    print()
    print("pause detail (ms): largest error of a round, median and range over the rounds")
    for kind in kinds:
        maxima = table.figures[("pause_max_ms", kind)]
        print(f"  {kind:<8} median {statistics.median(maxima):.3f}  "
              f"from {min(maxima):.3f} to {max(maxima):.3f}  runs {len(maxima)}")


def print_play_detail(table):
    """How the play's animation overran the sum of its pauses: pauses that
    ended late, and the work done between one pause and the next."""
    elapsed = table.figures.get(("play_elapsed_ms", "game"), [])
    pauses = table.figures.get(("play_pauses_ms", "game"), [])
    late = table.figures.get(("play_late_ms", "game"), [])
    if not elapsed or len(late) != len(elapsed):
        return
    over = [e - p for e, p in zip(elapsed, pauses)]
    work = [o - l for o, l in zip(over, late)]
    print()
    print("play detail (medians, ms): elapsed beyond the pauses = pauses ending late + work")
    print(f"  over {statistics.median(over):.0f}  late {statistics.median(late):.0f}  "
          f"work {statistics.median(work):.0f}  runs {len(over)}")


def print_idle_detail(table):
    """The switches over the settling time before each idle window: what the
    program still did on its way to rest (the sound closes its device 2 s
    after its last cue)."""
    rows = [(name, figure, subject) for name, figure, subject in (
        ("between series", "idle_between_series_settling", "game"),
        ("awaiting a guess", "idle_awaiting_guess_settling", "game"),
        ("bare window", "idle_settling", "bare")) if table.runs(figure, subject)]
    if not rows:
        return
    seconds = table.value("idle_settle_s", "setting")
    print()
    print(f"idle detail (medians): context switches over the {fmt(seconds, 0)} s of settling "
          "before each idle window")
    for name, figure, subject in rows:
        values = table.figures[(figure, subject)]
        print(f"  {name:<17} {statistics.median(values):5.0f}  "
              f"from {min(values):.0f} to {max(values):.0f}  runs {len(values)}")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    figures, rounds = read(sys.argv[1])
    table = Table(figures, rounds, earlier=sys.argv[2] if len(sys.argv) == 3 else None)
    table.add_ratio_row("start-up to first frame (ms)", "startup_ms", 1, 1.05)
    table.add_ratio_row("  its processor time (ms)", "startup_cpu_ms", 1)
    table.add_ratio_row("peak RSS, frame + 1 s (MiB)", "vmhwm_kib", 1, 1.15, scale=1 / 1024)
    table.add_sound_memory_row(1.05)
    table.add_pause_row("pause error, median (ms)", "pause_median_ms", 0.5, statistics.median)
    table.add_pause_row("pause error, largest (ms)", "pause_max_ms", 2.0, max)
    table.add_play_row()
    table.add_close_row(200)
    table.add_cue_onset_row(15)
    table.add_idle_row("idle switches, between series", "idle_between_series")
    table.add_idle_row("idle switches, awaiting a guess", "idle_awaiting_guess")
    table.add_server_rows(1.1)
    table.print()
    print_start_up_detail(table)
    print_pause_detail(table)
    print_play_detail(table)
    print_idle_detail(table)


if __name__ == "__main__":
    main()
