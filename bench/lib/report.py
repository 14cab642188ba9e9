#!/usr/bin/env python3
"""report.py RESULTS

Turns the figures that bench/run.sh collected (lines "<figure> <subject>
<value>", subject "game", "bare" or "timerfd") into the closing table:
figure, game, reference, ratio, target, met?. Medians over the runs, except
the largest pause error, which is the largest of all runs.
"""

import collections
import statistics
import sys

IDLE_ALLOWANCE_PER_S = 1  # wake-ups a second above the bare window's


def read(path):
    figures = collections.defaultdict(list)
    with open(path, encoding="utf-8") as results:
        for line in results:
            parts = line.split()
            if len(parts) == 3:
                figures[(parts[0], parts[1])].append(float(parts[2]))
    return figures


def fmt(value, digits):
    return "—" if value is None else f"{value:.{digits}f}"


class Table:
    def __init__(self, figures):
        self.figures = figures
        self.rows = []

    def value(self, figure, subject, pick=statistics.median):
        values = self.figures.get((figure, subject))
        return pick(values) if values else None

    def runs(self, figure, subject):
        return len(self.figures.get((figure, subject), []))

    def add(self, name, game, reference, digits, target_text, met, ratio=None, runs=0):
        if ratio is None and game is not None and reference:
            ratio = game / reference
        self.rows.append(
            (
                name,
                fmt(game, digits),
                fmt(reference, digits),
                fmt(ratio, 3),
                target_text,
                "—" if met is None else ("yes" if met else "NO"),
                str(runs),
            )
        )

    def add_ratio_row(self, name, figure, digits, limit, scale=1.0):
        game, bare = self.value(figure, "game"), self.value(figure, "bare")
        game = None if game is None else game * scale
        bare = None if bare is None else bare * scale
        met = None if game is None or not bare else game / bare <= limit
        self.add(name, game, bare, digits, f"ratio ≤ {limit:g}", met,
                 runs=self.runs(figure, "game"))

    def add_pause_row(self, name, figure, limit, pick):
        game = self.value(figure, "game", pick)
        reference = self.value(figure, "timerfd", pick)
        met = None if game is None else game <= limit
        self.add(name, game, reference, 3, f"≤ {limit:g} ms", met,
                 runs=self.runs(figure, "game"))

    def add_play_row(self):
        elapsed = self.value("play_elapsed_ms", "game")
        pauses = self.value("play_pauses_ms", "game")
        ratio = elapsed / pauses if elapsed is not None and pauses else None
        met = None if ratio is None else abs(ratio - 1) <= 0.005
        self.add("play animation, 5 cards fast (ms)", elapsed, pauses, 0,
                 "within 0.5 %", met, ratio=ratio, runs=self.runs("play_elapsed_ms", "game"))

    def add_idle_row(self, name, figure):
        seconds = self.value("idle_window_s", "setting") or 10
        allowance = IDLE_ALLOWANCE_PER_S * seconds
        game, bare = self.value(figure, "game"), self.value("idle", "bare")
        met = None if game is None or bare is None else game <= bare + allowance
        self.add(f"{name} ({seconds:g} s)", game, bare, 0, f"≤ bare + {allowance:g}", met,
                 runs=self.runs(figure, "game"))

    def print(self):
        header = ("figure", "game", "reference", "ratio", "target", "met?", "runs")
        widths = [max(len(row[i]) for row in [header] + self.rows) for i in range(len(header))]
        for row in [header] + self.rows:
            print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def print_start_up_detail(table):
    """Where the start-up time goes: process start to the mapped window, and
    from there to the first frame with content, per program."""
    subjects = [s for s in ("game", "game_without_sound", "bare") if table.runs("mapped_ms", s)]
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
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    table = Table(read(sys.argv[1]))
    table.add_ratio_row("start-up to first frame (ms)", "startup_ms", 1, 1.15)
    table.add_ratio_row("peak RSS, frame + 1 s (MiB)", "vmhwm_kib", 1, 1.3, scale=1 / 1024)
    table.add_pause_row("pause error, median (ms)", "pause_median_ms", 0.5, statistics.median)
    table.add_pause_row("pause error, largest (ms)", "pause_max_ms", 2.0, max)
    table.add_play_row()
    table.add_idle_row("idle switches, between series", "idle_between_series")
    table.add_idle_row("idle switches, awaiting a guess", "idle_awaiting_guess")
    table.print()
    print_start_up_detail(table)
    print_pause_detail(table)
    print_play_detail(table)
    print_idle_detail(table)


if __name__ == "__main__":
    main()
