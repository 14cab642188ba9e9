"""The frame of a test of the Linux program: an X server of its own (managed
by openbox or icewm when asked), a copy of the program's folder, the program
started from it with its trace on, and its window once painted.

    with game(args, wm="openbox", scale=args.scale) as g:
        player = g.player()

game() is desktop() and launch() in one; a test that puts something between
the X server and the program (an accessibility bus, a compositor), or starts
the program twice, uses the two."""

import os
import tempfile
from contextlib import contextmanager
from dataclasses import dataclass

from desktops import Icewm, Openbox
from harness import XServer, copy_program
from managed import ManagedScreen
from player import Player
from program import Program
from screen import GameWindow, Screen

SCREEN = (1280, 1024)
STARTED_HERE = "started here"  # the working folder, beside the program's folder
WINDOW_MANAGERS = {"openbox": Openbox, "icewm": Icewm}


@dataclass
class Desktop:
    server: XServer
    wm: str | None
    executable: str  # the copied program
    started_here: str  # an empty folder beside the copy's

    @property
    def display(self):
        return self.server.display


@dataclass
class Game:
    desktop: Desktop
    screen: Screen
    program: Program
    window: GameWindow | None

    def player(self):
        return Player(self.screen, self.window, self.program)


@contextmanager
def x_server(artefacts, wm=None, size=SCREEN):
    """A private X server, managed by the window manager named wm if given."""
    with XServer(*size) as server:
        if wm:
            with WINDOW_MANAGERS[wm](server.display, artefacts):
                yield server
        else:
            yield server


@contextmanager
def desktop(args, wm=None, size=SCREEN, folder_name="game", prepare=None):
    """An X server and a copy of the program's folder named folder_name;
    prepare(folder, started_here) may change either before a start."""
    with x_server(args.artefacts, wm, size) as server, tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(os.path.realpath(scratch), folder_name)
        executable = copy_program(args.bin, folder)
        started_here = os.path.join(os.path.realpath(scratch), STARTED_HERE)
        os.makedirs(started_here)
        if prepare:
            prepare(folder, started_here)
        yield Desktop(server, wm, executable, started_here)


@contextmanager
def launch(args, place, window=True, window_timeout=15.0, **options):
    """The program on the desktop place, its window up unless window is
    False; options go to Program (cwd, scale, language, environment,
    wrapper, ...)."""
    screen_type = ManagedScreen if place.wm else Screen
    screen = screen_type(args.xprobe, place.display, args.artefacts)
    with Program(place.executable, place.display, args.artefacts, **options) as program:
        shown = screen.main_window(program.scale, window_timeout) if window else None
        yield Game(place, screen, program, shown)


@contextmanager
def game(args, wm=None, size=SCREEN, folder_name="game", prepare=None, **options):
    """desktop() and launch() in one: yields a Game whose window is up."""
    with desktop(args, wm, size, folder_name, prepare) as place, \
            launch(args, place, **options) as g:
        yield g
