#!/usr/bin/env python3
"""summary.py RESULTS_DIR: the table of bench/screen.sh, from the delays
that each round of each front end left (FRONT-END-ROUND/NAME.delays.txt,
one step a line, its delay in ms or "lost"), pooled over the rounds."""

import glob
import os
import statistics
import sys

FRAME_MS = 1000 / 60
# Row order and what each row is.
FRONT_ENDS = [
    ("bare", "bare", "Linux, X11 on Xvfb, no window manager"),
    ("openbox", "openbox", "Linux, X11 on Xvfb under openbox"),
    ("weston", "weston", "Linux, Wayland: Weston (OpenGL, llvmpipe)"),
    ("weston-pixman", "weston", "Linux, Wayland: Weston (pixman)"),
    ("wine", "wine", "Windows program under Wine on Xvfb"),
    ("web", "web-arrival", "page in headless Chromium, frame received"),
    ("web", "web", "  the same frames by their time stamps"),
]


def pooled(folder, front_end, name):
    delays, lost, rounds = [], 0, 0
    for path in sorted(glob.glob(os.path.join(folder, f"{front_end}-[0-9]*", f"{name}.delays.txt"))):
        rounds += 1
        with open(path) as rows:
            for row in rows:
                if row.strip() == "lost":
                    lost += 1
                elif row.strip():
                    delays.append(float(row))
    return sorted(delays), lost, rounds


def table(folder):
    head = (f"{'front end':44} {'rounds':>6} {'steps':>6} {'lost':>5} {'median':>7} "
            f"{'p90':>7} {'largest':>7} {'>1 frame':>8}  met?")
    rows = [head, "-" * len(head)]
    for front_end, name, what in FRONT_ENDS:
        delays, lost, rounds = pooled(folder, front_end, name)
        if not rounds:
            continue
        if not delays:
            rows.append(f"{what:44} {rounds:6} {lost:6} {lost:5}")
            continue
        late = sum(1 for d in delays if d > FRAME_MS)
        median = statistics.median(delays)
        met = "yes" if lost == 0 and delays[-1] <= FRAME_MS else "no"
        rows.append(f"{what:44} {rounds:6} {len(delays) + lost:6} {lost:5} {median:7.2f} "
                    f"{delays[int(0.9 * (len(delays) - 1))]:7.2f} {delays[-1]:7.2f} {late:8}  "
                    f"{met}")
    rows.append("")
    rows.append(f"ms from the step's trace line to the first frame that shows it; goal: every "
                f"step within one frame at 60 Hz ({FRAME_MS:.1f} ms), none lost")
    return "\n".join(rows) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: summary.py RESULTS_DIR")
    sys.stdout.write(table(sys.argv[1]))


if __name__ == "__main__":
    main()
