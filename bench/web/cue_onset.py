#!/usr/bin/env python3
"""The page's cues: from a cue's trace line to its first sound at the sink.

Headless Chromium plays the page's cues into a private PulseAudio with a
null sink (48 kHz mono, no rewinds); parec records the sink's monitor, and
each read is stamped with the monotonic clock, so that every recorded
sample has a time. A cue is asked for as the game asks for it: the trace
line ("porukamin.trace: cue k01.wav", whose console time stamp is the
request) and then the page's playCue in the same task. Its onset is the
first sample of the recording, after the request, as loud as a tenth of the
cue's peak, less where the cue file itself reaches that level.

Variants, each in a fresh tab in turn, rounds interleaved:
  page         the page as built (porukaminPage.playCue, its own AudioContext)
  interactive  a context of the same page made with latencyHint 'interactive'
               (the Web Audio default), the buffer started at once (start())
  hint-0       latencyHint 0: the smallest buffer the browser gives
  playback     latencyHint 'playback', for scale
Beside each: the context's baseLatency and outputLatency as the browser
reports them. Prints figures; passes or fails nothing.

    python3 bench/web/cue_onset.py [--site build/wasm/site] [--rounds 3] [--cues 8]
        [--flag=--audio-buffer-size=128 ...]
"""

import argparse
import array
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
sys.path[:0] = [os.path.join(ROOT, "tests", "web"), os.path.join(ROOT, "tests", "e2e")]

from browser import Browser  # noqa: E402
from page import Page  # noqa: E402
from served_site import SiteServer, copy_site  # noqa: E402

RATE = 48000
SILENCES = (0.1, 1.0, 3.0)  # seconds from the end of one cue to the next request
LOUD = 0.1  # a share of the cue's peak
VARIANTS = ("page", "interactive", "hint-0", "playback")
HINTS = {"interactive": "'interactive'", "hint-0": "0", "playback": "'playback'"}

# A context of the variant's latency hint with the five cues decoded, and a
# play that traces as the game does.
OWN_CONTEXT = """(async (hint) => {
  const audio = new AudioContext({latencyHint: hint});
  const decoder = new OfflineAudioContext(1, 1, 48000);
  const cues = new Map();
  for (let n = 0; n < 5; ++n) {
    const file = 'k0' + n + '.wav';
    const data = await (await fetch(file)).arrayBuffer();
    cues.set(file, await decoder.decodeAudioData(data));
  }
  let playing = null;
  window.benchPlay = (file) => {
    console.log('porukamin.trace: cue ' + file);
    if (playing) { try { playing.stop(); } catch (e) {} }
    playing = audio.createBufferSource();
    playing.buffer = cues.get(file);
    playing.connect(audio.destination);
    playing.start();
  };
  window.benchLatency = () => ({state: audio.state, sampleRate: audio.sampleRate,
                                base: audio.baseLatency, output: audio.outputLatency});
  await audio.resume();
  return audio.state;
})"""

PAGE_PLAY = """window.benchPlay = (file) => {
  console.log('porukamin.trace: cue ' + file);
  porukaminPage.playCue(file);
};
window.benchLatency = porukaminPage.audioLatency;
true"""


class Server:
    """A private PulseAudio with a null sink, and parec on its monitor."""

    def __init__(self, work):
        self.env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(work, "runtime"),
                        HOME=os.path.join(work, "home"))
        for folder in (self.env["XDG_RUNTIME_DIR"], self.env["HOME"]):
            os.makedirs(folder, mode=0o700)
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.env["XDG_RUNTIME_DIR"], "pulse",
                                                          "native")
        self.daemon = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--disallow-exit",
             f"--log-target=file:{os.path.join(work, 'pulse.log')}",
             f"--load=module-null-sink sink_name=nullsink rate={RATE} channels=1 norewinds=1",
             "--load=module-native-protocol-unix"], env=self.env)
        for _ in range(100):
            if subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        else:
            raise SystemExit("the private PulseAudio did not start")
        # A long latency, so that the recording does not hold the sink at a
        # short one.
        self.parec = subprocess.Popen(
            ["parec", "-d", "nullsink.monitor", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=1000"], env=self.env, stdout=subprocess.PIPE)
        self.samples = array.array("h")
        self.arrivals = []  # (monotonic ns when a read returned, samples by then)
        self._pending = b""
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        fd = self.parec.stdout.fileno()
        while True:
            chunk = os.read(fd, 480)
            now = time.monotonic_ns()
            if not chunk:
                return
            data = self._pending + chunk
            whole = len(data) // 2 * 2
            self._pending = data[whole:]
            self.samples.frombytes(data[:whole])
            self.arrivals.append((now, len(self.samples)))

    def time_of(self, index):
        """The monotonic ns at which sample index reached the monitor: the
        last sample of a read came as the read returned."""
        for ns, count in self.arrivals:
            if count > index:
                return ns - (count - 1 - index) * 1e9 / RATE
        return None

    def index_at(self, ns):
        for stamp, count in self.arrivals:
            if stamp >= ns:
                return max(0, count - int((stamp - ns) * RATE / 1e9))
        return len(self.samples)

    def close(self):
        for process in (self.parec, self.daemon):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self._reader.join(5)


def cue_shapes(site):
    """Each cue's loudness threshold and where the file itself reaches it."""
    shapes = {}
    for n in range(5):
        with wave.open(os.path.join(site, f"k0{n}.wav")) as cue:
            data = array.array("h", cue.readframes(cue.getnframes()))
            length = cue.getnframes() / cue.getframerate()
        level = max(abs(s) for s in data) * LOUD
        lead = next(i for i, s in enumerate(data) if abs(s) >= level) / RATE
        shapes[f"k0{n}.wav"] = (level, lead, length)
    return shapes


def onset_ms(server, request_ns, level, lead):
    start = server.index_at(request_ns - 5e6)
    stop = min(len(server.samples), start + RATE * 2)
    for index in range(start, stop):
        if abs(server.samples[index]) >= level:
            heard = server.time_of(index)
            return (heard - request_ns) / 1e6 - lead * 1000
    return None


def play_round(browser, url, variant, plan, shapes, server, clock_offset):
    page = Page(browser, variant)
    try:
        page.open(url)
        page.wait_line("prompt hidden", 0, 30)  # the game has loaded
        if variant == "page":
            page.click_at(4, 4)  # the player's first gesture lets the page's audio start
            page.wait_until("porukaminPage.audioLatency() && "
                            "porukaminPage.audioLatency().state === 'running'", "the page's audio", 10)
            page.eval(PAGE_PLAY)
        else:
            page.eval(f"{OWN_CONTEXT}({HINTS[variant]})", timeout=30)
        time.sleep(1.0)  # a fresh stream settles
        latency = page.eval("benchLatency()")
        requests = []
        for file, silence in plan:
            before = page.count()
            page.eval(f"benchPlay('{file}')")
            line = page.wait_line("cue " + file, before, 5)
            requests.append((file, silence, page.trace()[line].page_at))
            time.sleep(shapes[file][2] + silence)
        time.sleep(0.5)
    finally:
        browser.send("Target.closeTarget", {"targetId": page.target})
    out = []
    for file, silence, page_at in requests:
        request_ns = page_at * 1e9 - clock_offset
        level, lead, _ = shapes[file]
        out.append((silence, onset_ms(server, request_ns, level, lead)))
    return latency, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "wasm", "site"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--cues", type=int, default=9, help="cues per variant and round")
    parser.add_argument("--flag", action="append", default=[], help="a flag for Chromium")
    parser.add_argument("--variants", default=",".join(VARIANTS))
    args = parser.parse_args()
    variants = args.variants.split(",")
    for tool in ("pulseaudio", "parec", "pactl"):
        if not shutil.which(tool):
            raise SystemExit(f"needs {tool} (tools/install-deps.sh --test)")
    shapes = cue_shapes(args.site)
    results = {v: [] for v in variants}
    latencies = {v: [] for v in variants}
    with tempfile.TemporaryDirectory() as work:
        server = Server(work)
        saved_env = dict(os.environ)
        os.environ.update({k: server.env[k] for k in ("PULSE_SERVER", "XDG_RUNTIME_DIR", "HOME")})
        try:
            copy_site(args.site, work)
            with SiteServer(work) as site, Browser(work, "bench-chromium", muted=False,
                                                  extra_flags=["--autoplay-policy="
                                                               "no-user-gesture-required",
                                                               *args.flag]) as browser:
                # The console's stamps are the wall clock; the recording's the
                # monotonic clock.
                clock_offset = time.time_ns() - time.monotonic_ns()
                load = os.getloadavg()[0]
                time.sleep(2.5)  # a new null sink renders its first seconds in one block
                plan_random = random.Random(17)
                for round_number in range(args.rounds):
                    order = list(variants)
                    plan_random.shuffle(order)
                    for variant in order:
                        plan = [(f"k0{n % 5}.wav", SILENCES[n % len(SILENCES)])
                                for n in range(args.cues)]
                        plan_random.shuffle(plan)
                        latency, onsets = play_round(browser, site.url(query="trace"), variant,
                                                     plan, shapes,
                                                     server, clock_offset)
                        latencies[variant].append(latency)
                        results[variant] += onsets
                drift = (time.time_ns() - time.monotonic_ns()) - clock_offset
        finally:
            os.environ.clear()
            os.environ.update(saved_env)
            server.close()
    print(f"cue onset in headless Chromium ({' '.join(args.flag) or 'no extra flags'}): "
          f"{args.rounds} rounds × {args.cues} cues per variant, silences {SILENCES} s, "
          f"load average {load:.1f}, clock drift {drift / 1e6:.2f} ms")
    print(f"{'variant':<12} {'base ms':>8} {'output ms':>9} {'rate':>6} {'cues':>5} "
          f"{'lost':>5} {'median ms':>9} {'min':>6} {'max':>6}")
    for variant in variants:
        heard = [ms for _, ms in results[variant] if ms is not None]
        lost = sum(ms is None for _, ms in results[variant])
        known = [lat for lat in latencies[variant] if lat]
        base = statistics.median(lat["base"] * 1000 for lat in known) if known else float("nan")
        output = statistics.median(lat["output"] * 1000 for lat in known) if known else float("nan")
        rate = known[0]["sampleRate"] if known else 0
        if heard:
            print(f"{variant:<12} {base:>8.1f} {output:>9.1f} {rate:>6} {len(heard):>5} {lost:>5} "
                  f"{statistics.median(heard):>9.1f} {min(heard):>6.1f} {max(heard):>6.1f}")
        else:
            print(f"{variant:<12} {base:>8.1f} {output:>9.1f} {rate:>6} {0:>5} {lost:>5}")
    for variant in variants:
        for silence in SILENCES:
            values = sorted(round(ms, 1) for s, ms in results[variant] if s == silence and ms is not None)
            print(f"  {variant} after {silence:g} s: {values}")


if __name__ == "__main__":
    main()
