#!/usr/bin/env python3
"""The Windows benchmarks under Wine, in one run (bench/windows/run.sh):

  start-up   process start to the first frame with content of porukamin.exe
             and of the bare reference window, watched from outside through
             X (the end-to-end tests' xprobe start)
  memory     the peak resident set (VmHWM) of each, 1 s after that frame
  play       the peak resident set of each 4 s after F2 was pressed on its
             first frame: the game deals and shows its first message with
             the sound it plays on the way; the bare window plays one cue
             from memory (--cue), so that the system's sound stack, which
             Wine runs inside the program, counts on both sides
  pauses     the error of the program's own pauses (PauseTimers in its
             message loop) and of a plain waitable timer, same run

N interleaved rounds in one Wine session (a copy of the tests' prefix, on
the bench's own Xvfb), after one start of each program that is not
counted (Wine's first start of a program fills caches); each round begins
with one more start that is not counted (see the rounds below). Prints the table
with the goals; no figure fails anything, only a figure that could not be
measured (status 1)."""

import argparse
import datetime
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

from harness import XServer
from screen import Screen
from wine import WineSession

GOALS = {
    "first frame": ("ratio", 1.1),
    "peak working set": ("ratio", 1.2),
    "peak working set, first play": ("ratio", 1.2),
    "pause error, median": ("above", 1.0),
    "pause error, largest": ("above", 2.0),
}


def start_timed(screen, command, hold_ms, log):
    status, figures = screen.start_timed(["wine", *command], hold_ms=hold_ms, timeout_ms=30000,
                                         stderr=log)
    if status != 0 or "first_frame_ms" not in figures:
        return None
    return (float(figures["first_frame_ms"]), int(figures.get("vmhwm_kib", "-1")),
            float(figures.get("mapped_ms", "nan")))


def peak_through_play(screen, command, log, wait_s=4.0):
    """Starts command, presses F2 once its first frame is out, and reads the
    peak resident set wait_s later (KiB); None where it could not."""
    status, figures = screen.start_timed(["wine", *command], keep=True, timeout_ms=30000,
                                         stderr=log)
    if status != 0 or "pid" not in figures:
        return None
    pid = int(figures["pid"])
    window = figures.get("window", "0")
    try:
        # The keyboard goes where the pointer is, with no window manager.
        screen.xdotool("mousemove", "--window", window, 200, 200, "key", "F2")
        time.sleep(wait_s)
        with open(f"/proc/{pid}/status") as status_file:
            peak = next((int(line.split()[1]) for line in status_file
                         if line.startswith("VmHWM:")), None)
    except OSError:
        peak = None
    finally:
        # Closed as a player closes it, and waited for before the next start.
        screen.probe("close", window, check=False)
        deadline = time.monotonic() + 10
        while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
            time.sleep(0.05)
        if os.path.exists(f"/proc/{pid}"):
            os.kill(pid, signal.SIGKILL)
    return peak


def pauses(session, exe, kind, count, log):
    done = subprocess.run(["wine", exe, "--count", str(count), "--kind", kind], env=session.env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    log.write(done.stdout)
    figures = dict(line.split("=", 1) for line in done.stdout.splitlines() if "=" in line)
    if "median_error_ms" not in figures:
        return None
    return float(figures["median_error_ms"]), float(figures["largest_error_ms"])


def row(name, game, reference, digits, unit=""):
    kind, goal = GOALS[name]
    if kind == "ratio":
        figure = game / reference
        shown = f"{figure:.2f}×"
        target = f"≤ {goal}×"
    else:
        figure = game - reference
        shown = f"{figure:+.3f} ms"
        target = f"≤ {goal} ms above"
    met = "yes" if figure <= goal else "no"
    return (f"| {name} | {game:.{digits}f}{unit} | {reference:.{digits}f}{unit} | {shown} | "
            f"{target} | {met} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the mingw build folder")
    parser.add_argument("--xprobe", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--pauses", type=int, default=36)
    parser.add_argument("--hold-ms", type=int, default=1000)
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    stamp = datetime.datetime.now().strftime("%Y%m%d-%H%M%S")
    results = os.path.join(build, "bench-results", stamp)
    folder = os.path.join(results, "game")
    os.makedirs(folder)
    for name in os.listdir(os.path.join(build, "bin")):
        if name == "porukamin.exe" or name.endswith(".wav"):
            shutil.copy2(os.path.join(build, "bin", name), folder)
    game_exe = os.path.join(folder, "porukamin.exe")
    bare_exe = os.path.join(build, "bench", "windows", "bench_win_bare_window.exe")
    pauses_exe = os.path.join(build, "bench", "windows", "bench_win_pauses.exe")
    prefix = os.path.join(build, "tests", "windows", "wineprefix")

    startup = {"game": [], "bare": []}
    mapped = {"game": [], "bare": []}
    memory = {"game": [], "bare": []}
    played = {"game": [], "bare": []}
    errors = {"game": [], "reference": []}
    with XServer() as server, WineSession(prefix, server.display, trace=False) as session, \
            open(os.path.join(results, "log.txt"), "w") as log:
        screen = Screen(args.xprobe, server.display, results, env=session.env)
        for exe in (game_exe, bare_exe):  # not counted
            start_timed(screen, [exe], 0, log)
        for run in range(1, args.runs + 1):
            # Wine's first start of a window after a few seconds without
            # one is about 100 ms slower, whichever program it is (the plays
            # and the pauses come between two rounds): one start that is not
            # counted, then both programs, in an order that turns each round.
            start_timed(screen, [bare_exe], 0, log)
            order = (("game", game_exe), ("bare", bare_exe))
            for name, exe in order if run % 2 else reversed(order):
                figures = start_timed(screen, [exe], args.hold_ms, log)
                log.write(f"round {run} {name}: {figures}\n")
                if figures:
                    startup[name].append(figures[0])
                    memory[name].append(figures[1] / 1024)
                    mapped[name].append(figures[2])
            cue = session.windows_path(os.path.join(folder, "k00.wav"))
            for name, command in (("game", [game_exe]), ("bare", [bare_exe, "--cue", cue])):
                peak = peak_through_play(screen, command, log)
                log.write(f"round {run} play {name}: {peak}\n")
                if peak:
                    played[name].append(peak / 1024)
            for kind in ("game", "reference"):
                figures = pauses(session, pauses_exe, kind, args.pauses, log)
                log.write(f"round {run} pauses {kind}: {figures}\n")
                if figures:
                    errors[kind].append(figures)
            print(f"round {run} of {args.runs} done", file=sys.stderr, flush=True)

    table = ["| figure | porukamin.exe | reference | ratio / above | goal | met? |",
             "|---|---|---|---|---|---|"]
    if startup["game"] and startup["bare"]:
        table.append(row("first frame", statistics.median(startup["game"]),
                         statistics.median(startup["bare"]), 0, " ms"))
        table.append(row("peak working set", statistics.median(memory["game"]),
                         statistics.median(memory["bare"]), 1, " MiB"))
    if played["game"] and played["bare"]:
        table.append(row("peak working set, first play", statistics.median(played["game"]),
                         statistics.median(played["bare"]), 1, " MiB"))
    if errors["game"] and errors["reference"]:
        table.append(row("pause error, median",
                         statistics.median(m for m, _ in errors["game"]),
                         statistics.median(m for m, _ in errors["reference"]), 3, " ms"))
        table.append(row("pause error, largest", max(x for _, x in errors["game"]),
                         max(x for _, x in errors["reference"]), 3, " ms"))
    details = [
        "",
        f"{args.runs} rounds; first frame medians of {len(startup['game'])} and "
        f"{len(startup['bare'])} starts; peak working set {args.hold_ms} ms after the frame; "
        f"{args.pauses} pauses per round and kind; first play: the peak 4 s after F2 (the game's "
        "deal and first message, the bare window's one cue)",
        "first frames (ms), game: " + " ".join(f"{v:.0f}" for v in startup["game"]),
        "first frames (ms), bare: " + " ".join(f"{v:.0f}" for v in startup["bare"]),
    ]
    if mapped["game"] and mapped["bare"]:
        details.append(f"start to the mapped window, medians: game "
                       f"{statistics.median(mapped['game']):.0f} ms, bare "
                       f"{statistics.median(mapped['bare']):.0f} ms")
    text = "\n".join(table + details)
    with open(os.path.join(results, "table.txt"), "w") as out:
        out.write(text + "\n")
    print(text)
    print(f"\nfigures and logs: {results}")
    # Whatever the figures, they were measured; without them a tool failed.
    return 0 if len(table) == 2 + len(GOALS) else 1


if __name__ == "__main__":
    sys.exit(main())
