#!/usr/bin/env python3
"""measure.py FRONT-END ...: one whole play at five cards, fast, of one front
end, with every picture change of it timed from its step in the trace to the
first frame on the screen that shows it. Prints key=value figures; the steps
one by one, the watcher's log and the trace stay in --out.

  x11 --game G --watch W [--desktop bare|openbox|weston]
      the Linux program on a private Xvfb (bare, under openbox, or as a
      Wayland client of Weston shown on that Xvfb), its screen watched by
      bench_screen_watch
  wine --bin DIR --probe P --prefix DIR --xprobe X --watch W
      porukamin.exe under Wine on a private Xvfb, watched the same way
  web --site DIR
      the page in headless Chromium, its frames taken from the DevTools
      screencast (Page.screencastFrame, with the compositor's time stamps)
  saved --trace LOG --watch LOG
      the figures of a play saved by x11 (its trace and its watcher's log)

Exit status 1 when the play could not be measured."""

import argparse
import base64
import glob
import os
import pathlib
import queue
import shutil
import subprocess
import tempfile
import sys
import threading
import time
from contextlib import ExitStack

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
for tools in ("tests/e2e", "tests/windows", "tests/web"):
    sys.path.insert(0, str(ROOT / tools))
sys.path.insert(0, str(HERE))

from harness import Failure, XServer, copy_program, require  # noqa: E402
from play_model import MEMORISE_TEXT  # noqa: E402
from program import Program  # noqa: E402
from screen import (CLIENT_HEIGHT, CLIENT_WIDTH, MENU_CARDS, MENU_SPEED, PLACE_FRAME,  # noqa: E402
                    PLACE_HEIGHT, PLACE_WIDTH, PROMPT_RECT, TABLE_LEFTS, TABLE_TOP,
                    TARGET_CORNER, Picture, Screen)
from step_frames import Changes, attribute, counted_steps, figures, step_of, step_table  # noqa: E402

# The trace's time stamps on the monotonic clock (Python's time.monotonic,
# the watcher's clock), in whole milliseconds.
BOOT_CLOCK_PATTERN = "%{time boot} %{category}: %{message}"
# Weston's output window on the 1280 x 1024 Xvfb (desktops.Weston's size):
# below it the pointer is outside.
WESTON_HEIGHT = 992
# After the prompt: the watch goes on this long, for a late last frame.
AFTER_S = 0.6


def say(**values):
    for key, value in values.items():
        print(f"{key}={value}", flush=True)


def inner_areas(left, top):
    """The screen rects of the six places' inner areas and of the prompt,
    for a client area whose top left corner is at (left, top), scale 1."""
    areas = {}
    for place in range(6):
        x, y = TARGET_CORNER if place == 0 else (TABLE_LEFTS[place - 1], TABLE_TOP)
        areas[f"Pic{place}"] = (left + x + PLACE_FRAME, top + y + PLACE_FRAME,
                                PLACE_WIDTH - 2 * PLACE_FRAME, PLACE_HEIGHT - 2 * PLACE_FRAME)
    x, y, width, height = PROMPT_RECT
    areas["mes"] = (left + x, top + y, width, height)
    return areas


# ---------------------------------------------------------------------------
# The X server's screen, watched from outside


class Watcher:
    """bench_screen_watch over the areas, its change lines read as they come."""

    def __init__(self, watch, display, areas, log_path):
        self.log_path = log_path
        self.changes = {name: [] for name in areas}
        self.figures = {}
        arguments = [f"{name}={x},{y},{w},{h}" for name, (x, y, w, h) in areas.items()]
        self.process = subprocess.Popen([watch, "watch", *arguments],
                                        env=dict(os.environ, DISPLAY=display),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self._lines = []
        self._first = threading.Event()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        require(self._first.wait(10), "the screen watcher gave no first look")

    def _read(self):
        for line in self.process.stdout:
            self._lines.append(line)
            parts = line.split()
            if len(parts) == 3 and parts[1] in self.changes:
                self.changes[parts[1]].append((float(parts[0]), parts[2]))
                self._first.set()
            elif "=" in line:
                key, value = line.strip().split("=", 1)
                self.figures[key] = value
        self._first.set()

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.write("quit\n")
            self.process.stdin.close()
            self.process.wait(10)
        self._reader.join(5)
        with open(self.log_path, "w") as out:
            out.writelines(self._lines)
        return {name: Changes(found) for name, found in self.changes.items()}

    def end_ms(self):
        return float(self.figures["end_ms"])


def locate(watch, display):
    """The client area: where the table's green lies on the whole screen."""
    done = subprocess.run([watch, "locate"], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True)
    require(done.returncode == 0, "no table green on the screen")
    left, top, width, height = map(int, done.stdout.strip().split("=", 1)[1].split(","))
    require((width, height) == (CLIENT_WIDTH, CLIENT_HEIGHT),
            f"the green on the screen is {width} x {height} at {left},{top}, "
            f"not the table's {CLIENT_WIDTH} x {CLIENT_HEIGHT}")
    return left, top


def shoot(display, xprobe, path):
    """A screenshot of the whole screen as a PNG, trimmed of the black."""
    subprocess.run([xprobe, "shot", "root", path + ".ppm"], env=dict(os.environ, DISPLAY=display),
                   capture_output=True)
    subprocess.run(["/usr/bin/convert", path + ".ppm", "-trim", "+repage", path],
                   capture_output=True)
    if os.path.exists(path):
        os.unlink(path + ".ppm")


def play_watched(args, display, program, player, to_prompt, name):
    """Starts the watch, plays one play to its prompt, stops the watch;
    returns (trace lines of the play, the changes per area, end of watch)."""
    try:
        left, top = locate(args.watch, display)
    except Failure:
        shoot(display, args.xprobe, os.path.join(args.out, f"{name}.no-table.png"))
        raise
    watcher = Watcher(args.watch, display, inner_areas(left, top),
                      os.path.join(args.out, f"{name}.watch.txt"))
    try:
        start = player.start()
        prompt = to_prompt(start)
        time.sleep(AFTER_S)
        shoot(display, args.xprobe, os.path.join(args.out, f"{name}.prompt.png"))
    finally:
        watched = watcher.stop()
    say(**{f"watch_{k}": v for k, v in watcher.figures.items()})
    return program.trace()[start:prompt + 1], watched, watcher.end_ms()


def report(steps, watched, end_ms, out, name, prefix=""):
    """Attributes the steps to their frames, prints the figures and keeps
    the table of steps (NAME.steps.txt) and their delays, one a line, "lost"
    for a step never shown (NAME.delays.txt, what run.sh pools)."""
    attribute(steps, watched, end_ms)
    with open(os.path.join(out, f"{name}.steps.txt"), "w") as table:
        table.write(step_table(steps))
    counted = counted_steps(steps)
    with open(os.path.join(out, f"{name}.delays.txt"), "w") as delays:
        delays.writelines("lost\n" if s.delay_ms is None else f"{s.delay_ms:.3f}\n"
                          for s in counted)
    say(**figures(steps, prefix))
    require(counted, "the play made no picture change")


def x11(args):
    from desktops import Openbox, Weston  # noqa: E402
    from managed import ManagedScreen  # noqa: E402
    from player import Player  # noqa: E402
    with ExitStack() as stack:
        server = stack.enter_context(XServer())
        display = server.display
        environment = {"QT_MESSAGE_PATTERN": BOOT_CLOCK_PATTERN,
                       "SDL_AUDIODRIVER": os.environ.get("SDL_AUDIODRIVER", "dummy")}
        if args.desktop == "openbox":
            stack.enter_context(Openbox(display, args.out))
        elif args.desktop == "weston":
            options = ["--use-pixman"] if args.pixman else []
            options += [f"--config={args.weston_config}"] if args.weston_config else []
            weston = stack.enter_context(Weston(display, args.out, options=options))
            environment.update(weston.environment())
        folder = stack.enter_context(_scratch())
        # In a folder of its own inside: the catalogs go beside it.
        game = copy_program(os.path.dirname(os.path.abspath(args.game)),
                            os.path.join(folder, "game"))
        program = stack.enter_context(Program(game, display, args.out, name=args.desktop,
                                              environment=environment, leak_check=False))
        if args.desktop == "weston":
            player = KeyPlayer(display, program, args.xprobe, args.out)
            to_prompt = player.to_prompt
            player.wait_table(args.watch)
        else:
            framed = args.desktop == "openbox"
            screen = (ManagedScreen if framed else Screen)(args.xprobe, display, args.out)
            window = screen.main_window()
            player = Player(screen, window, program)
            to_prompt = (lambda start: player.to_prompt(start)[1])
        player.choose(MENU_CARDS, 2, "mnuMAI(2) checked")  # five cards
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        lines, watched, end_ms = play_watched(args, display, program, player, to_prompt,
                                              args.desktop)
    lags = [line.read_at * 1000 - line.program_at * 1000 for line in lines]
    # The stamps are whole ms on the same clock: the reader lags by a little.
    say(trace_read_lag_ms_min=f"{min(lags):.2f}")
    require(-2 < min(lags) < 50, "the trace's stamps are not on the monotonic clock")
    steps = [s for s in (step_of(line.program_at * 1000, line.text) for line in lines) if s]
    report(steps, watched, end_ms, args.out, args.desktop)


class KeyPlayer:
    """Plays a Wayland client by keys alone, through Weston's window on the
    X server: the menu bar by F10 and the arrows, a play by F2, each box by
    Return."""

    # F10 marks ｹﾞｰﾑｽﾀｰﾄ; Right walks the bar this many entries to each.
    ENTRY_STEPS = {MENU_CARDS: 3, MENU_SPEED: 4}

    def __init__(self, display, program, xprobe, out):
        self.env = dict(os.environ, DISPLAY=display)
        self.program = program
        self.xprobe = xprobe
        self.out = out

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "40", *keys], env=self.env,
                       capture_output=True)

    def wait_table(self, watch):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            done = subprocess.run([watch, "locate"], env=self.env, capture_output=True, text=True)
            if done.returncode == 0 and done.stdout.strip().endswith(
                    f",{CLIENT_WIDTH},{CLIENT_HEIGHT}"):
                self.table = tuple(map(int, done.stdout.split("=")[1].split(",")[:2]))
                self.focus()
                return
            time.sleep(0.1)
        shoot(self.env["DISPLAY"], self.xprobe, os.path.join(self.out, "weston.no-table.png"))
        raise Failure("the table never showed inside Weston")

    def focus(self):
        """Weston's window follows the pointer once it has entered it from
        outside; a click on the table gives the game the keyboard."""
        left, top = self.table
        for x, y in ((640, WESTON_HEIGHT + 16), (left + 8, top + 130)):
            subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], env=self.env,
                           capture_output=True)
            time.sleep(0.1)
        subprocess.run(["xdotool", "click", "1"], env=self.env, capture_output=True)
        time.sleep(0.2)

    def answer_box(self, after):
        self.program.wait_line(lambda t: t.startswith("message "), after, timeout=10)
        time.sleep(0.3)  # the box drawn inside the window takes the keys once shown
        self.keys("Return")

    def choose(self, entry, index, checked_line):
        for attempt in range(3):
            mark = self.program.count()
            self.keys("F10", *["Right"] * self.ENTRY_STEPS[entry], *["Down"] * (index + 1),
                      "Return")
            try:
                self.program.wait_line(checked_line, mark, timeout=3)
                break
            except Failure:
                # The keys went nowhere (Weston gave the keyboard to no
                # surface yet): out of any menu, the focus again.
                if attempt == 2:
                    raise
                self.keys("Escape", "Escape")
                self.focus()
        self.answer_box(mark)
        time.sleep(0.3)

    def start(self):
        mark = self.program.count()
        self.keys("F2")
        return self.program.wait_line("mnuSTART disabled", mark, timeout=10)

    def to_prompt(self, start):
        memorise = self.program.wait_line("message " + MEMORISE_TEXT, start, timeout=15)
        self.answer_box(memorise - 1)
        return self.program.wait_line("prompt shown", start, timeout=60)


class _scratch:
    """A folder of its own for the copy of the program, removed at the end."""

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="bench-screen-")
        return os.path.join(self.folder, "bin")

    def __exit__(self, *exc):
        shutil.rmtree(self.folder, ignore_errors=True)


# ---------------------------------------------------------------------------
# Wine


def wine(args):
    import wine_game  # noqa: E402
    game_args = argparse.Namespace(bin=args.bin, probe=args.probe, prefix=args.prefix,
                                   xprobe=args.xprobe, artefacts=args.out)
    with wine_game.game(game_args, openbox=args.openbox) as game:
        player = game.player()
        player.choose(MENU_CARDS, 2, "mnuMAI(2) checked")
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")
        # The pointer off the table, so that no hover shows on a place.
        game.hands.xdotool("mousemove", 1270, 1010)
        lines, watched, end_ms = play_watched(
            args, game.session.display, game.program, player,
            lambda start: player.to_prompt(start)[1], "wine")
        every = game.program.trace()
    # The program stamps its lines from its own start: its clock's offset is
    # where its lines came soonest after their stamps.
    offset = min(line.read_at * 1000 - line.program_at * 1000 for line in every)
    lags = sorted(line.read_at * 1000 - line.program_at * 1000 - offset for line in every)
    say(trace_offset_lines=len(every), trace_read_lag_ms_median=f"{lags[len(lags) // 2]:.2f}")
    steps = [s for s in (step_of(line.program_at * 1000 + offset, line.text) for line in lines)
             if s]
    report(steps, watched, end_ms, args.out, "wine")


# ---------------------------------------------------------------------------
# The page in Chromium


AREAS_SCRIPT = r"""(() => {
  const rect = (e, inset) => { const r = e.getBoundingClientRect();
    return [Math.round(r.left) + inset, Math.round(r.top) + inset,
            Math.round(r.width) - 2 * inset, Math.round(r.height) - 2 * inset]; };
  const areas = {};
  for (let k = 0; k <= 5; k++) areas['Pic' + k] = rect(document.getElementById('Pic' + k), %d);
  return {areas, ratio: window.devicePixelRatio};
})()"""


class Screencast:
    """The tab's screencast: every frame's time stamp and picture, each
    acknowledged at once (the browser sends the next only then)."""

    def __init__(self, page, folder):
        self.page = page
        self.folder = folder
        self.frames = []  # (browser's time stamp in ms, read_at, file)
        self._acks = queue.Queue()
        self._acker = threading.Thread(target=self._ack, daemon=True)
        self._acker.start()
        page.browser.listen(self._event)
        page.send("Page.startScreencast", {"format": "png", "everyNthFrame": 1})

    def _event(self, now, session, method, params):
        if session != self.page.session or method != "Page.screencastFrame":
            return
        self._acks.put(params["sessionId"])
        path = os.path.join(self.folder, f"frame-{len(self.frames):05d}.png")
        with open(path, "wb") as out:
            out.write(base64.b64decode(params["data"]))
        self.frames.append((params["metadata"]["timestamp"] * 1000, now, path))

    def _ack(self):
        while (ident := self._acks.get()) is not None:
            try:
                self.page.send("Page.screencastFrameAck", {"sessionId": ident})
            except Failure:
                return

    def stop(self):
        self.page.send("Page.stopScreencast")
        self._acks.put(None)
        self._acker.join(5)


def web(args):
    import webharness  # noqa: E402
    from series_player import SeriesPlayer  # noqa: E402
    from browser import Browser  # noqa: E402
    from page import Page  # noqa: E402
    site_args = argparse.Namespace(site=args.site, artefacts=args.out)
    frames_dir = os.path.join(args.out, "frames")
    os.makedirs(frames_dir, exist_ok=True)
    for old in glob.glob(os.path.join(frames_dir, "*")):
        os.unlink(old)
    with webharness.served(site_args) as (server, _), \
            Browser(args.out, width=640, height=480) as browser:
        page = Page(browser)
        page.open(server.url(query="trace"))
        page.wait_line("prompt hidden", 0, 30)
        player = SeriesPlayer(page, "mouse", 5)
        player.choose("mnuMAI", 2)
        player.choose("mnuSOKU", 2)
        shown = page.eval(AREAS_SCRIPT % PLACE_FRAME)
        require(shown["ratio"] == 1, f"the page's device pixel ratio is {shown['ratio']}")
        # Out of the way of the places.
        page.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 630, "y": 470})
        cast = Screencast(page, frames_dir)
        # What the places show before the play: the first frame.
        browser.wait_for(lambda: cast.frames, "a first frame of the screencast", 10)
        try:
            start = player.start()
            memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
            player.answer(MEMORISE_TEXT, memorise - 1)
            prompt = page.wait_line("prompt shown", start, 60)
            time.sleep(AFTER_S)
        finally:
            cast.stop()
            stopped_ms = time.time() * 1000  # the browser's stamps are the system's clock
        lines = page.trace()[start:prompt + 1]
        page.screenshot(os.path.join(args.out, "web.prompt.png"))
    areas = {name: tuple(rect) for name, rect in shown["areas"].items()}
    # The prompt has no box while it is hidden: its place on the table is
    # the desktop's, from the same layout, next to the target place.
    x, y, width, height = PROMPT_RECT
    left, top = areas["Pic0"][0] - PLACE_FRAME, areas["Pic0"][1] - PLACE_FRAME
    areas["mes"] = (left + x - TARGET_CORNER[0], top + y - TARGET_CORNER[1], width, height)
    watched = frame_changes(cast.frames, areas)
    epoch_ms = (time.time() - time.monotonic()) * 1000
    with open(os.path.join(args.out, "web.frames.txt"), "w") as out:
        out.write("# the frame's time stamp, its arrival here (both ms on the system clock)\n")
        out.writelines(f"{at:.3f} {read_at * 1000 + epoch_ms:.3f}\n"
                       for at, read_at, _ in cast.frames)
    gaps = sorted(b[0] - a[0] for a, b in zip(cast.frames, cast.frames[1:]))
    lags = sorted(read_at * 1000 + epoch_ms - at for at, read_at, _ in cast.frames)
    say(frames=len(cast.frames), frame_gap_ms_median=f"{gaps[len(gaps) // 2]:.2f}",
        frame_gap_ms_min=f"{gaps[0]:.2f}",
        frame_stamp_to_arrival_ms_median=f"{lags[len(lags) // 2]:.2f}",
        frame_stamp_to_arrival_ms_min=f"{lags[0]:.2f}",
        frame_stamp_to_arrival_ms_max=f"{lags[-1]:.2f}")
    # The trace's console lines the same way: how far the page's own stamps
    # stand from this end's clock.
    lags = sorted(line.read_at * 1000 + epoch_ms - line.page_at * 1000 for line in lines)
    say(line_stamp_to_arrival_ms_median=f"{lags[len(lags) // 2]:.2f}",
        line_stamp_to_arrival_ms_min=f"{lags[0]:.2f}")
    steps = [s for s in (step_of(line.page_at * 1000, line.text) for line in lines) if s]
    report(steps, watched, stopped_ms, args.out, "web")
    # The same frames by when their pictures reached this end of the DevTools
    # pipe (PNG encoding and the pipe included): a bound from above.
    arrived = [(read_at * 1000 + epoch_ms, read_at, path) for _, read_at, path in cast.frames]
    steps = [s for s in (step_of(line.page_at * 1000, line.text) for line in lines) if s]
    report(steps, frame_changes(arrived, areas), stopped_ms, args.out, "web-arrival",
           prefix="arrival_")
    for _, _, path in cast.frames:
        os.unlink(path[:-4] + ".ppm")


def frame_changes(frames, areas):
    """The screencast's PNGs as changes per area (ImageMagick's mogrify
    turns them into PPM files in one run)."""
    require(frames, "the screencast sent no frame")
    missing = [path for _, _, path in frames if not os.path.exists(path[:-4] + ".ppm")]
    if missing:
        subprocess.run(["/usr/bin/mogrify", "-format", "ppm", *missing], check=True,
                       capture_output=True)
    changes = {name: [] for name in areas}
    last = {}
    for at, _, path in frames:
        picture = Picture(path[:-4] + ".ppm")
        for name, rect in areas.items():
            digest = hash(picture.crop_bytes(rect))
            if last.get(name) != digest:
                last[name] = digest
                changes[name].append((at, f"{digest & 0xFFFFFFFFFFFFFFFF:016x}"))
    return {name: Changes(found) for name, found in changes.items()}


# ---------------------------------------------------------------------------
# A saved play


def saved(args):
    """The figures of a saved play: a trace log stamped on the monotonic
    clock (as x11 has the program write it) and the watcher's log of it."""
    from program import read_trace  # noqa: E402
    lines = read_trace(args.trace)
    texts = [line.text for line in lines]
    require("mnuSTART disabled" in texts and "prompt shown" in texts, "no whole play in the log")
    start, prompt = texts.index("mnuSTART disabled"), texts.index("prompt shown")
    changes, end_ms = {}, None
    with open(args.watch) as log:
        for line in log:
            parts = line.split()
            if line.startswith("end_ms="):
                end_ms = float(line.split("=")[1])
            elif len(parts) == 3:
                changes.setdefault(parts[1], []).append((float(parts[0]), parts[2]))
    require(end_ms is not None, "the watcher's log has no end")
    steps = [s for s in (step_of(line.program_at * 1000, line.text)
                         for line in lines[start:prompt + 1]) if s]
    report(steps, {name: Changes(found) for name, found in changes.items()}, end_ms, args.out,
           "saved")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    sub = parser.add_subparsers(dest="front_end", required=True)
    x = sub.add_parser("x11")
    x.add_argument("--game", required=True)
    x.add_argument("--desktop", choices=("bare", "openbox", "weston"), default="bare")
    x.add_argument("--pixman", action="store_true",
                   help="Weston with its software renderer instead of OpenGL (llvmpipe here)")
    x.add_argument("--weston-config", help="a weston.ini for Weston (e.g. its repaint-window)")
    w = sub.add_parser("wine")
    w.add_argument("--bin", required=True)
    w.add_argument("--probe", required=True)
    w.add_argument("--prefix", required=True)
    w.add_argument("--openbox", action="store_true")
    for p in (x, w):
        p.add_argument("--watch", required=True, help="bench_screen_watch")
        p.add_argument("--xprobe", required=True)
    web_parser = sub.add_parser("web")
    web_parser.add_argument("--site", required=True)
    s = sub.add_parser("saved")
    s.add_argument("--trace", required=True)
    s.add_argument("--watch", required=True)
    for p in (x, w, web_parser, s):
        p.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    try:
        {"x11": x11, "wine": wine, "web": web, "saved": saved}[args.front_end](args)
    except Failure as failure:
        print(f"measure.py {args.front_end}: {failure}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
