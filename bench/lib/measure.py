#!/usr/bin/env python3
"""measure.py COMMAND ...: the measurements of bench/run.sh, made with the
end-to-end tests' tools (tests/e2e: xprobe, Screen, Program, Player) on the
X server of $DISPLAY. Each prints its figures as "key=value" lines.

  startup --xprobe P [--hold-ms N] -- PROGRAM [ARG...]
      process start to the mapped window and to the first frame with content,
      seen from outside; peak resident set N ms later (xprobe start)
  steps --xprobe P [--hold-ms N] -- PROGRAM [ARG...]
      the game's own marks of its steps on the way to the first frame
      (QT_LOGGING_RULES="porukamin.startup.debug=true"), as ms after the
      process start, beside the first frame seen from outside
  idle --xprobe P --seconds S --settle S -- PROGRAM [ARG...]
      context switches of the program at rest, S seconds from its first
      frame plus the settling time
  play --xprobe P --game G --seconds S --settle S --out DIR --name N
      the game with its trace log on: idle between series, then one play at
      five cards, fast, chosen through its menus on the real window, up to the
      target; idle again while it awaits a guess; the play's figures
  close --xprobe P --game G --out DIR --name N
      a close request during the shuffle (fast), as the window manager sends
      it for the close box: time from the request to the end of the process
  figures TRACE
      the play's figures from a saved trace log
  switches PID SECONDS
      context switches of a process over a while

Exit status 1 when a figure could not be measured.
"""

import argparse
import os
import pathlib
import re
import signal
import subprocess
import tempfile
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))

from harness import Failure  # noqa: E402
from player import Player  # noqa: E402
from play_model import MEMORISE_TEXT  # noqa: E402
from program import Program, read_trace  # noqa: E402
from screen import MENU_CARDS, MENU_SPEED, Screen  # noqa: E402

# Five cards, fast: 5 x 200 + 500 before the memorise message; then 4 x 200,
# 9 moves of 450 + 3 x 200, and 900 before the target.
FIVE_CARDS_FAST_PAUSES_MS = 12650


def say(**figures):
    for key, value in figures.items():
        print(f"{key}={value}", flush=True)


# ---------------------------------------------------------------------------
# Context switches


def thread_switches(pid):
    """Voluntary plus involuntary context switches of each thread, by id,
    with the thread's name."""
    threads = {}
    for task in pathlib.Path(f"/proc/{pid}/task").glob("*"):
        try:
            fields = dict(line.split(":", 1) for line in (task / "status").read_text().splitlines())
        except (OSError, ValueError):
            continue
        threads[task.name] = (fields["Name"].strip(), int(fields["voluntary_ctxt_switches"]) +
                              int(fields["nonvoluntary_ctxt_switches"]))
    return threads


# How often switches() looks at the threads. A thread that ends keeps the
# count of its last look, so a thread that closes down meanwhile (SDL's audio
# thread, when the sound closes its device) is counted up to at most this
# long before its end instead of being lost.
LOOK_EVERY_S = 0.1


class Switches:
    """Context switches of every thread of a process over a while: the sum,
    the number of threads at the end, and the busy ones by name."""

    def __init__(self, total, threads, by_thread):
        self.total, self.threads, self.by_thread = total, threads, by_thread

    def busy(self):
        """'name/tid:n,...', busiest first; '-' when none switched."""
        busy = sorted(((n, name) for name, n in self.by_thread.items() if n), reverse=True)
        return ",".join(f"{name}:{n}" for n, name in busy) or "-"


def switches(pid, seconds):
    """Context switches of all threads of a process over seconds, looking
    every LOOK_EVERY_S. A thread that starts meanwhile counts from its
    start."""
    first = thread_switches(pid)
    if not first:
        raise Failure(f"no process {pid}")
    last = dict(first)
    deadline = time.monotonic() + seconds
    alive = first
    while (left := deadline - time.monotonic()) > 0:
        time.sleep(min(left, LOOK_EVERY_S))
        alive = thread_switches(pid)
        if not alive:
            raise Failure(f"process {pid} ended while it was watched")
        last.update(alive)
    by_thread = {f"{name}/{tid}": n - first.get(tid, (name, 0))[1]
                 for tid, (name, n) in last.items()}
    return Switches(sum(by_thread.values()), len(alive), by_thread)


# ---------------------------------------------------------------------------
# The play's figures from its trace


def pause_ms(text):
    return int(text.split()[1]) if text.startswith("pause ") else None


def stretch(trace, begin, end):
    """The pauses in trace[begin:end]: elapsed from the first one to the line
    after the last one, the sum asked, and how much later than asked they
    ended, summed (the rest of elapsed minus asked is the work between)."""
    pauses = [i for i in range(begin, end) if pause_ms(trace[i].text) is not None]
    if not pauses or pauses[-1] + 1 >= len(trace):
        raise Failure("a stretch of the play has no pause")
    at = [line.program_at * 1000 for line in trace]
    asked = sum(pause_ms(trace[i].text) for i in pauses)
    ended = sum(at[i + 1] - at[i] for i in pauses)
    return at[pauses[-1] + 1] - at[pauses[0]], asked, ended - asked


def play_figures(trace):
    """The play's animation in the two stretches that no message box
    interrupts: from the start command's first pause to the memorise
    message, and from the first pause after it to the call after the last
    pause before the target. The log's times are whole milliseconds."""
    texts = [line.text for line in trace]

    def after(start, wanted):
        return next((i for i in range(start, len(texts)) if wanted(texts[i])), None)

    start = after(0, lambda t: t == "mnuSTART disabled")
    memorise = start is not None and after(start, lambda t: t.startswith("message "))
    target = memorise and after(memorise, lambda t: t == "prompt shown")
    if not target:
        raise Failure("no whole play in the log")
    if any(line.program_at is None for line in trace[start:target + 1]):
        raise Failure("the log has no times (QT_MESSAGE_PATTERN)")
    stretches = [stretch(trace, start, memorise), stretch(trace, memorise, target)]
    return {
        "play_elapsed_ms": f"{sum(s[0] for s in stretches):.0f}",
        "play_pauses_ms": sum(s[1] for s in stretches),
        "play_late_ms": f"{sum(s[2] for s in stretches):.0f}",
    }


# ---------------------------------------------------------------------------
# The commands


def screen_of(args, artefacts=None):
    return Screen(args.xprobe, os.environ["DISPLAY"], artefacts or os.getcwd())


def startup(args):
    status, figures = screen_of(args).start_timed(args.command, hold_ms=args.hold_ms)
    say(**figures)
    if status != 0:
        raise Failure("no first frame with content")


def startup_steps(args):
    """The program's marks ("step NAME MS" on the monotonic clock, told once
    its first frame is out) as ms after xprobe started it."""
    os.environ["QT_LOGGING_RULES"] = "porukamin.startup.debug=true"
    with tempfile.TemporaryFile("w+", encoding="utf-8") as log:
        status, figures = screen_of(args).start_timed(args.command, hold_ms=args.hold_ms,
                                                      stderr=log)
        log.seek(0)
        marks = [line.split()[-2:] for line in log if " step " in f" {line}"]
    if status != 0:
        raise Failure("no first frame with content")
    if not marks or "start_clock_ms" not in figures:
        raise Failure("the program told no steps (not a build that marks them?)")
    start = float(figures["start_clock_ms"])
    say(**{f"step_{name}": f"{float(at) - start:.3f}" for name, at in marks},
        first_frame_ms=figures["first_frame_ms"])


def end(pid):
    """Ends a process that is not our child; returns once it has gone."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
            for _ in range(100):
                time.sleep(0.05)
                os.kill(pid, 0)
        except ProcessLookupError:
            return


def idle(args):
    status, figures = screen_of(args).start_timed(args.command, keep=True)
    if status != 0:
        raise Failure("the program did not show its first frame")
    pid = int(figures["pid"])
    try:
        say(**at_rest(pid, args, "idle"))
    finally:
        end(pid)


def at_rest(pid, args, name):
    """The switches of a program left alone: first over the settling time
    (whatever it still finishes, such as the sound's closing of its device),
    then over the idle window itself; both with the busy threads."""
    settling = switches(pid, args.settle)
    rest = switches(pid, args.seconds)
    return {name: rest.total, f"{name}_threads": rest.threads, f"{name}_busy": rest.busy(),
            f"{name}_settling": settling.total, f"{name}_settling_busy": settling.busy()}


# ---------------------------------------------------------------------------
# The sound server at rest

# The game's sound goes quiet with the cue of the target; the server is
# watched once that lies this long behind.
SERVER_QUIET_S = 10


def processor_ms(pid):
    """Processor time of all threads of a process so far, ms."""
    total = 0
    for task in pathlib.Path(f"/proc/{pid}/task").glob("*"):
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError, IndexError):
            continue
    return total / 1e6


def sink_states():
    """The state of every sink of the server in PULSE_SERVER, by name."""
    try:
        listed = subprocess.run(["pactl", "list", "short", "sinks"], capture_output=True,
                                text=True, timeout=10, check=True).stdout
    except (OSError, subprocess.SubprocessError):
        return {}
    return {fields[1]: fields[-1] for fields in (line.split("\t") for line in listed.splitlines())
            if len(fields) >= 5}


def server_at_rest(server, seconds, name):
    """The sound server's context switches and processor time over seconds,
    then its sink's state (asked only afterwards: pactl itself wakes the
    server)."""
    before = processor_ms(server)
    counted = switches(server, seconds)
    used = processor_ms(server) - before
    states = sink_states()
    return {f"{name}_switches": counted.total, f"{name}_cpu_ms": f"{used:.1f}",
            f"{name}_sink": ",".join(sorted(set(states.values()))) or "-"}


def server(args):
    say(**server_at_rest(args.pid, args.seconds, "server"))


def play(args):
    screen = screen_of(args, args.out)
    # The sound as for every other run of the bench: the audio driver of the
    # environment, none named by default.
    audio = {"SDL_AUDIODRIVER": os.environ.get("SDL_AUDIODRIVER")}
    with Program(os.path.abspath(args.game), screen.display, args.out, name=args.name,
                 environment=audio) as program:
        window = screen.main_window()
        say(**at_rest(program.process.pid, args, "idle_between_series"))
        player = Player(screen, window, program)
        player.choose(MENU_CARDS, 2, "mnuMAI(2) checked")  # five cards
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        player.to_prompt(player.start())
        target_at = time.monotonic()
        say(**at_rest(program.process.pid, args, "idle_awaiting_guess"))
        if args.server:
            time.sleep(max(0.0, target_at + SERVER_QUIET_S - time.monotonic()))
            say(**server_at_rest(args.server, args.seconds, "server"))
        trace = program.trace()
    # Out of the way of the next program's window.
    screen.xdotool("mousemove", 1270, 1010)
    figures = play_figures(trace)
    if figures["play_pauses_ms"] != FIVE_CARDS_FAST_PAUSES_MS:
        raise Failure(f"the play had other settings: its pauses sum to "
                      f"{figures['play_pauses_ms']} ms")
    say(**figures)


def close(args):
    """A close request during the shuffle: the end of the process must not
    wait for the rest of the animation. The end-to-end test of it checks
    that nothing of the play runs afterwards; this is how long the end
    takes."""
    screen = screen_of(args, args.out)
    audio = {"SDL_AUDIODRIVER": os.environ.get("SDL_AUDIODRIVER")}
    with Program(os.path.abspath(args.game), screen.display, args.out, name=args.name,
                 environment=audio, leak_check=False) as program:
        window = screen.main_window()
        player = Player(screen, window, program)
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        start = player.start()
        message = program.wait_line("message " + MEMORISE_TEXT, start)
        player.answer_box()
        # The first empty place after the turning down: a blink has begun.
        program.wait_line(re.compile(r"^Pic[1-5] P06$"), message)
        requested = time.monotonic()
        window.request_close()
        status = program.wait_exit(10)
        took = time.monotonic() - requested
    if status != 0:
        raise Failure(f"the close request ended the game with status {status}")
    say(close_ms=f"{took * 1000:.1f}")


def figures(args):
    say(**play_figures(read_trace(args.trace)))


def switches_of(args):
    counted = switches(args.pid, args.seconds)
    say(total=counted.total, threads=counted.threads, busy=counted.busy())


def parse():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    commands = parser.add_subparsers(dest="name", required=True)

    def command(name, handler, xprobe=True, program=False, rest=False):
        sub = commands.add_parser(name)
        sub.set_defaults(handler=handler)
        if xprobe:
            sub.add_argument("--xprobe", required=True)
        if rest:
            sub.add_argument("--seconds", type=float, default=10)
            sub.add_argument("--settle", type=float, default=3)
        if program:
            sub.add_argument("command", nargs="+", help="-- PROGRAM [ARG...]")
        return sub

    command("startup", startup, program=True).add_argument("--hold-ms", type=int, default=0)
    command("steps", startup_steps, program=True).add_argument("--hold-ms", type=int,
                                                               default=600)
    command("idle", idle, program=True, rest=True)
    sub = command("play", play, rest=True)
    sub.add_argument("--game", required=True)
    sub.add_argument("--out", required=True)
    sub.add_argument("--name", default="play")
    sub.add_argument("--server", type=int, help="the sound server's pid, to watch it at rest "
                     f"{SERVER_QUIET_S} s after the target")
    sub = command("server", server, xprobe=False)
    sub.add_argument("--pid", type=int, required=True)
    sub.add_argument("--seconds", type=float, default=10)
    sub = command("close", close)
    sub.add_argument("--game", required=True)
    sub.add_argument("--out", required=True)
    sub.add_argument("--name", default="close")
    command("figures", figures, xprobe=False).add_argument("trace")
    sub = command("switches", switches_of, xprobe=False)
    sub.add_argument("pid", type=int)
    sub.add_argument("seconds", type=float)
    return parser.parse_args()


def main():
    args = parse()
    try:
        args.handler(args)
    except Failure as failure:
        print(f"measure.py {args.name}: {failure}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
