#!/usr/bin/env python3
"""The window under a real window manager (openbox on the test's Xvfb):
its whole outer frame, title bar included, is centred across the screen
and 200 twips above its middle; and a full-screen or maximise request from
the window manager leaves the window where and as large as it was, its
state plain, the program running."""

import os
import re
import subprocess
import tempfile
import time

from desktops import Openbox
from harness import Failure, XServer, arguments, copy_program, log, require, run_test
from program import Program
from screen import CLIENT_WIDTH, TITLE

SCREEN = (1280, 1024)
RAISE = 200 / 15  # twips to logical pixels


class Client:
    """The game's window as the window manager sees it."""

    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)
        deadline = time.monotonic() + 15
        self.id = None
        while time.monotonic() < deadline and self.id is None:
            found = self.run("xdotool", "search", "--onlyvisible", "--name", TITLE).split()
            self.id = found[0] if found else None
            time.sleep(0.1)
        require(self.id is not None, f"no window titled {TITLE}")

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def client_rect(self):
        info = self.run("xwininfo", "-id", self.id)
        values = [int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        return tuple(values)

    def extents(self):
        """left, right, top, bottom of the frame, once the manager has set them."""
        text = self.run("xprop", "-id", self.id, "_NET_FRAME_EXTENTS")
        numbers = re.findall(r"\d+", text.partition("=")[2])
        return tuple(map(int, numbers)) if len(numbers) == 4 else None

    def outer_frame(self):
        x, y, width, height = self.client_rect()
        left, right, top, bottom = self.extents()
        return x - left, y - top, width + left + right, height + top + bottom

    def states(self):
        return self.run("xprop", "-id", self.id, "_NET_WM_STATE").partition("=")[2].split(", ")

    def wmctrl(self, *action):
        subprocess.run(["wmctrl", "-i", "-r", self.id, "-b", ",".join(action)], env=self.env,
                       check=True)


def wait_settled(client, timeout=8.0, steady=1.5):
    """The outer frame once it has stayed the same for steady seconds: longer
    than the program looks for its frame after the first show."""
    deadline = time.monotonic() + timeout
    last, since = None, None
    while time.monotonic() < deadline:
        if client.extents():
            frame = client.outer_frame()
            if frame != last:
                last, since = frame, time.monotonic()
            elif time.monotonic() - since >= steady:
                return frame
        time.sleep(0.1)
    raise Failure(f"the window did not settle; last frame {last}")


def check_placement(client, scale):
    x, y, width, height = wait_settled(client)
    require(width - sum(client.extents()[:2]) == round(CLIENT_WIDTH * scale),
            f"the client area is {width} px wide with its frame")
    want_x = SCREEN[0] / 2 - width / 2
    want_y = SCREEN[1] / 2 - height / 2 - RAISE * scale
    # Placed in logical pixels: off by up to one of them.
    require(abs(x - want_x) <= scale and abs(y - want_y) <= scale,
            f"outer frame {width} x {height} at ({x}, {y}), expected about "
            f"({want_x:.1f}, {want_y:.1f}) (extents {client.extents()})")
    log(f"outer frame {width} x {height} at ({x}, {y}), formula ({want_x:.1f}, {want_y:.1f})")
    return x, y, width, height


def check_request_refused(client, program, placed, what, *action):
    client.wmctrl("add", *action)
    time.sleep(0.5)
    frame = wait_settled(client)
    require(program.running(), f"the program ended after the {what} request")
    states = [s.strip() for s in client.states()]
    require(not any(s in ("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                          "_NET_WM_STATE_MAXIMIZED_HORZ") for s in states),
            f"after the {what} request the window's state is {states}")
    require(frame == placed, f"after the {what} request the outer frame is {frame}, "
            f"it was {placed}")
    log(f"{what} request: the window stays {frame}")


def body(args):
    with XServer(*SCREEN) as server, tempfile.TemporaryDirectory() as scratch:
        executable = copy_program(args.bin, os.path.join(scratch, "game"))
        with Openbox(server.display, args.artefacts), \
                Program(executable, server.display, args.artefacts, scale=args.scale) as program:
            program.wait_line("prompt hidden", timeout=15)  # the last step of the load
            client = Client(server.display)
            placed = check_placement(client, args.scale)
            check_request_refused(client, program, placed, "full-screen", "fullscreen")
            check_request_refused(client, program, placed, "maximise",
                                  "maximized_vert", "maximized_horz")
            subprocess.run(["import", "-window", "root",
                            os.path.join(args.artefacts, "after-requests.png")], env=client.env)
            subprocess.run([args.xprobe, "close", client.id], env=client.env, check=True)
            program.require_clean_exit(5, "on close")


def extra(parser):
    parser.add_argument("--scale", type=float, default=1.0, help="QT_SCALE_FACTOR")


if __name__ == "__main__":
    run_test(body, arguments(extra))
