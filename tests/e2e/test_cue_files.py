#!/usr/bin/env python3
"""Which cue files the program opens, watched with strace: the five beside
the program, whatever folder it was started from and whatever characters
the program's folder path holds; never a file of those names elsewhere.

The program is started from a folder that holds decoy cue files, so a
program that looked them up in its working directory would open those.

With --no-cues, two files no cue can be lie in the place of k00.wav and
k01.wav (PCM at 1 Hz, and an MP3 whose Xing header claims 0x7fffffff
frames): the game plays on silently through a play, through the sound
server's module (--sound server, a private PulseAudio server) or SDL's
(--sound sdl), says once for each that it is silent, and ends cleanly."""

import codecs
import os
import re
import shutil
import subprocess
import tempfile

from harness import SKIPPED, Failure, arguments, end_process, log, require, run_test, wait_until
from linux_game import desktop, launch
from no_cue_files import endless_mp3_cue, one_hertz_cue
from play_model import PLAY_OVER_TEXT

CUE_NAMES = [f"k0{i}.wav" for i in range(5)]

_CALL = re.compile(r'^(\d+)\s+(openat|open|chdir)\((?:AT_FDCWD, |\d+<[^>]*>, )?"((?:[^"\\]|\\.)*)"')
_RESULT = re.compile(r"\)\s+=\s+(-?\d+)")
_RESUMED = re.compile(r"^(\d+)\s+<\.\.\. (openat|open|chdir) resumed>")


def decode(escaped):
    """strace's C-escaped string (non-ASCII bytes as \\ooo) as text."""
    raw = codecs.escape_decode(escaped.encode("ascii", "backslashreplace"))[0]
    return raw.decode("utf-8", "replace")


def file_calls(log_path, start_dir):
    """(absolute path, result) of every open and chdir in the strace log,
    relative paths resolved against the working directory of that moment."""
    calls, pending = [], {}
    cwd = start_dir
    with open(log_path, encoding="ascii", errors="replace") as lines:
        for line in lines:
            call = _CALL.match(line)
            resumed = _RESUMED.match(line)
            if call:
                pid, kind, path = call.group(1), call.group(2), decode(call.group(3))
                result = _RESULT.search(line[call.end():])
                if result is None:
                    pending[pid] = (kind, path)
                    continue
            elif resumed and resumed.group(1) in pending:
                pid = resumed.group(1)
                kind, path = pending.pop(pid)
                result = _RESULT.search(line)
            else:
                continue
            status = int(result.group(1)) if result else -1
            absolute = os.path.normpath(os.path.join(cwd, path))
            if kind == "chdir":
                if status == 0:
                    cwd = absolute
                continue
            calls.append((absolute, status))
    return calls


def wait_for_cue_opens(log_path, start_dir, folder, timeout):
    """Waits until the five cues have been opened from folder, for timeout
    seconds at most (check_cue_opens then tells what was opened)."""
    def opened():
        return {os.path.basename(p) for p, status in file_calls(log_path, start_dir)
                if status >= 0 and os.path.dirname(p) == folder}.issuperset(CUE_NAMES)

    try:
        wait_until(opened, "", timeout, interval=0.1)
    except Failure:
        pass


def check_cue_opens(calls, folder):
    """The five cues and one sound module were opened from folder, and no
    file of their names anywhere else."""
    cue_calls = [(p, s) for p, s in calls if os.path.basename(p) in CUE_NAMES]
    for path, status in cue_calls:
        log(f"opened {path!r}: {status}")
    strays = sorted({p for p, _ in cue_calls if os.path.dirname(p) != folder})
    require(not strays, f"cue files looked for outside {folder!r}: {strays}")
    opened = {os.path.basename(p) for p, s in cue_calls if s >= 0}
    missing = sorted(set(CUE_NAMES) - opened)
    require(not missing, f"cue files never opened from {folder!r}: {missing}")
    modules = [n for n in os.listdir(folder) if n.endswith(".so")]
    require(modules, f"no sound module in {folder!r}")
    # The game opens the first module that gives it a player: the one for
    # the sound server, or SDL's where the tests ask for SDL's silent driver.
    opened = [m for m in modules
              if any(p == os.path.join(folder, m) and s >= 0 for p, s in calls)]
    require(opened, f"none of the sound modules {modules} in {folder!r} was opened")
    strays = sorted({p for p, s in calls if s >= 0 and os.path.basename(p) in modules
                     and os.path.dirname(p) != folder})
    require(not strays, f"sound modules opened from outside {folder!r}: {strays}")
    log(f"all {len(CUE_NAMES)} cues and the sound module {opened} opened from {folder}")


def decoys(folder, started_here):
    """Cue files in the folder the program is started from."""
    for name in CUE_NAMES:
        shutil.copy2(os.path.join(folder, name), os.path.join(started_here, name))


def body(args):
    strace = shutil.which("strace")
    if strace is None:
        log("strace is not installed: cannot watch the program's file opens")
        raise SystemExit(SKIPPED)
    strace_log = os.path.join(args.artefacts, "strace.txt")
    wrapper = [strace, "-f", "-s", "4096", "-e", "trace=openat,open,chdir", "-o", strace_log]
    with desktop(args, folder_name=args.folder_name, prepare=decoys) as place:
        folder, elsewhere = os.path.dirname(place.executable), place.started_here
        # A sanitized build cannot check for leaks under ptrace.
        with launch(args, place, window_timeout=30, cwd=elsewhere, wrapper=wrapper,
                   leak_check=False) as g:
            # A start plays cues, so by the memorise message every cue file
            # the game needs has been looked for.
            g.window.click_menu(0)
            g.screen.wait_message_box(g.window, timeout=30)
            wait_for_cue_opens(strace_log, elsewhere, folder, timeout=10)
            g.window.request_close()
            g.program.require_clean_exit(15, "on close")

        check_cue_opens(file_calls(strace_log, elsewhere), folder)


NO_CUES = {"k00.wav": one_hertz_cue, "k01.wav": endless_mp3_cue}
# How often each module says a file is silent: the sound server's decodes
# the eight frames the MP3 holds (and plays them), SDL reads no MP3.
SAID_SILENT = {"server": {"k00.wav": 1, "k01.wav": 0}, "sdl": {"k00.wav": 1, "k01.wav": 1}}


class PulseServer:
    """A private PulseAudio server with a null sink, on a socket of its own."""

    def __init__(self, scratch):
        runtime = os.path.join(scratch, "pulse-runtime")
        os.makedirs(runtime, mode=0o700)
        self.socket = os.path.join(runtime, "native")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=runtime)
        env.pop("PULSE_SERVER", None)
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--disallow-exit",
             "--use-pid-file=no", "--load=module-null-sink sink_name=nullsink",
             f"--load=module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)

        def answers():
            return subprocess.run(["pactl", "-s", self.address, "info"], capture_output=True,
                                  check=False).returncode == 0

        try:
            wait_until(answers, "the private PulseAudio server did not start", 15, interval=0.1,
                       hopeless=lambda: self.process.poll() is not None)
        except Failure:
            self.stop()
            raise

    @property
    def address(self):
        return "unix:" + self.socket

    def stop(self):
        end_process(self.process)


def no_cue_files(folder, _started_here):
    """Files no cue can be, in the place of two cues."""
    for name, make in NO_CUES.items():
        with open(os.path.join(folder, name), "wb") as cue:
            cue.write(make())


def play_with_no_cues(args):
    if args.sound == "server" and shutil.which("pulseaudio") is None:
        log("pulseaudio is not installed: no sound server to play through")
        raise SystemExit(SKIPPED)
    with desktop(args, folder_name=args.folder_name, prepare=no_cue_files) as place, \
            tempfile.TemporaryDirectory() as scratch:
        pulse = PulseServer(scratch) if args.sound == "server" else None
        environment = {"QT_LOGGING_RULES": "porukamin.trace.debug=true\nporukamin.sound.debug=true"}
        if pulse:
            environment.update(SDL_AUDIODRIVER=None, PULSE_SERVER=pulse.address)
        try:
            with launch(args, place, window_timeout=30, environment=environment) as g:
                player = g.player()
                # The cues load after the first frame; a start plays k00.wav
                # at once, the find at the first click k01.wav.
                target, prompt = player.to_prompt(player.start())
                player.find_at_first_click(target, prompt)
                g.program.wait_line("message " + PLAY_OVER_TEXT, prompt, timeout=30)
                require(g.program.running(), "the program ended during the play")
                g.window.request_close()
                g.program.require_clean_exit(15, "on close")
        finally:
            if pulse:
                pulse.stop()
    with open(os.path.join(args.artefacts, "program.stderr.txt"), encoding="utf-8") as err:
        sound = [line for line in err if "porukamin.sound:" in line]
    for line in sound:
        log(line.rstrip())
    wanted_module = "libporukamin_sound.so" if args.sound == "server" else "libporukamin_sound_sdl.so"
    require(any("sound through" in line and wanted_module in line for line in sound),
            f"the play did not go through {wanted_module}")
    silent = SAID_SILENT[args.sound]
    for name, times in silent.items():
        said = [line for line in sound if name in line and "silence" in line]
        require(len(said) == times, f"{name} was to be said silent {times} times, "
                                    f"not {len(said)}")
    loaded = f"{len(CUE_NAMES) - sum(silent.values())} of {len(CUE_NAMES)} cues loaded"
    require(any(loaded in line for line in sound), f"the log does not say {loaded!r}")
    log("the play went on past both files no cue can be, and ended cleanly")


def extra(parser):
    parser.add_argument("--folder-name", required=True,
                        help="name of the folder the program is copied into")
    parser.add_argument("--no-cues", action="store_true",
                        help="play with files no cue can be in the place of two cues")
    parser.add_argument("--sound", choices=["server", "sdl"], default="sdl",
                        help="with --no-cues: the module the program plays through")


if __name__ == "__main__":
    args = arguments(extra)
    run_test(play_with_no_cues if args.no_cues else body, args)
