"""The frame of every test of the Windows program under Wine: its options,
its own X server (with openbox or icewm when asked), its own Wine session, a copy
of the program's folder, the program started with its trace on, and
win_probe beside it."""

import os
import tempfile
from contextlib import contextmanager
from dataclasses import dataclass

import harness
from harness import copy_program, require
from linux_game import x_server
from program import Program
from win_screen import Input, WinePlayer, WinProbe
from wine import WineSession

EXE = "porukamin.exe"
CUES = [f"k0{i}.wav" for i in range(5)]
STARTED_HERE = "started here"


def arguments(extra=None):
    return harness.arguments(extra, needs=("--bin", "--xprobe", "--probe", "--prefix"))


@dataclass
class Game:
    session: WineSession
    program: Program
    probe: WinProbe
    hands: Input
    folder: str

    def player(self):
        return WinePlayer(self.probe, self.hands, self.program)


@contextmanager
def desktop(args, dpi=None, openbox=False, wm=None):
    """An X server, a window manager if asked (openbox=True for openbox, or
    wm by name) and a Wine session on them."""
    wm = wm or ("openbox" if openbox else None)
    with x_server(args.artefacts, wm) as server, \
            WineSession(args.prefix, server.display, dpi=dpi) as session:
        yield server, session


def copy_game(args, destination):
    """The program's folder as it ships: porukamin.exe and the five cues."""
    executable = copy_program(args.bin, destination, EXE)
    missing = [cue for cue in CUES if not os.path.exists(os.path.join(destination, cue))]
    require(not missing, f"cue files missing beside {EXE} in {args.bin}: {missing}")
    return executable


def start(args, session, executable, name="game", cwd=None, command=None):
    """The program under Wine, with its trace on; command replaces the plain
    `wine porukamin.exe` (e.g. a start through a link)."""
    wrapper = tuple(command[:-1]) if command else ("wine",)
    target = command[-1] if command else executable
    return Program(target, session.display, args.artefacts, name=name, wrapper=wrapper,
                   cwd=cwd or os.path.dirname(executable), environment=session.env,
                   leak_check=False)


@contextmanager
def game(args, folder_name="game", dpi=None, openbox=False, prepare=None, command=None, wm=None):
    """The whole frame: yields a Game whose program runs and whose window is
    up. The program is started from a folder of its own beside the
    program's ("started here"). prepare(folder, started_here) may change
    either before the start; command(session, executable) may give the
    command line to start it with."""
    with desktop(args, dpi, openbox, wm) as (server, session), \
            tempfile.TemporaryDirectory(prefix="wine-game-") as scratch:
        folder = os.path.join(scratch, folder_name)
        executable = copy_game(args, folder)
        started_here = os.path.join(scratch, STARTED_HERE)
        os.makedirs(started_here)
        if prepare:
            prepare(folder, started_here)
        line = command(session, executable) if command else None
        with WinProbe(args.probe, session, os.path.join(args.artefacts, "win_probe.txt")) as probe:
            # The probe first: the session's desktop is up before the game
            # starts, as on a Windows that has been running a while.
            probe.snapshot()
            with start(args, session, executable, cwd=started_here, command=line) as program:
                hands = Input(server.display, args.xprobe, args.artefacts)
                probe.wait_game()
                yield Game(session, program, probe, hands, folder)


def run(body, args):
    harness.run_test(body, args)
