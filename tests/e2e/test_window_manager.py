#!/usr/bin/env python3
"""The window under a real window manager (openbox, or icewm with its
taskbar, on the test's Xvfb): its whole outer frame, title bar included, is
centred across the screen and 200 twips above its middle; a full-screen or
maximise request from the window manager leaves the window where and as
large as it was, its state plain, the program running. Then a play by keys:
each message box belongs to the window (transient for it, off the taskbar),
and a digit pressed at once after a miss answered by Return counts."""

import os
import re
import subprocess
import time

from harness import Failure, arguments, log, require, run_test, wait_until
from linux_game import desktop, launch
from play_model import LATER_FIND, MEMORISE_TEXT, MISS, target_place
from screen import CLIENT_WIDTH, title

SCREEN = (1280, 1024)
RAISE = 200 / 15  # twips to logical pixels


class Client:
    """The game's window as the window manager sees it."""

    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)

        def found():
            shown = self.run("xdotool", "search", "--onlyvisible", "--name", title()).split()
            return shown[0] if shown else None

        self.id = wait_until(found, f"no window titled {title()}", timeout=15, interval=0.1)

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

    def property(self, window, name):
        return self.run("xprop", "-id", str(window), name).strip()

    def boxes(self):
        """The program's other visible windows: its message boxes."""
        found = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{title()}$").split()
        return [wid for wid in found if wid != self.id]

    def keys(self, *keys):
        """Keys as the player types them: to whichever window has the focus."""
        subprocess.run(["xdotool", "key", "--delay", "30", *keys], env=self.env, check=True)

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
    # A window manager that grants the request changes the frame or the
    # state; one that refuses it changes nothing: the frame must stay put
    # for the steady time.
    frame = wait_settled(client)
    require(program.running(), f"the program ended after the {what} request")
    states = [s.strip() for s in client.states()]
    require(not any(s in ("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                          "_NET_WM_STATE_MAXIMIZED_HORZ") for s in states),
            f"after the {what} request the window's state is {states}")
    require(frame == placed, f"after the {what} request the outer frame is {frame}, "
            f"it was {placed}")
    log(f"{what} request: the window stays {frame}")


def check_box_belongs_to_window(client):
    boxes = client.boxes()
    require(len(boxes) == 1, f"{len(boxes)} message boxes on the screen")
    box = boxes[0]
    owner = re.search(r"window id # (0x[0-9a-f]+)", client.property(box, "WM_TRANSIENT_FOR"))
    require(owner is not None and int(owner.group(1), 16) == int(client.id),
            f"the box is not transient for the window: {client.property(box, 'WM_TRANSIENT_FOR')}")
    states = client.property(box, "_NET_WM_STATE")
    require("_NET_WM_STATE_SKIP_TASKBAR" in states,
            f"the box asks for a taskbar entry of its own: {states!r}")


def answer(client, program, text, after, *then):
    """Waits for the box of a message to take the keyboard, answers it with
    Return and types the keys then, at once; the index of the box's close."""
    index = program.wait_line("message " + text, after, timeout=60)
    shown = program.wait_line("box shown", index)
    client.keys("Return", *then)
    return program.wait_line("box closed", shown)


def play_with_keys(client, program, artefacts):
    mark = program.count()
    subprocess.run(["xdotool", "windowactivate", "--sync", client.id], env=client.env, check=True)
    client.keys("F2")
    start = program.wait_line("mnuSTART disabled", mark)
    shown = program.wait_line("message " + MEMORISE_TEXT, start)
    program.wait_line("box shown", shown)
    check_box_belongs_to_window(client)
    subprocess.run(["import", "-window", "root", os.path.join(artefacts, "memorise-box.png")],
                   env=client.env)
    answer(client, program, MEMORISE_TEXT, start)
    prompt = program.wait_line("prompt shown", start, timeout=60)
    place = target_place(program.lines()[start:prompt + 1])
    client.keys(str(1 if place != 1 else 2))
    # The box goes, the window has the keyboard back: the very next key counts.
    missed = answer(client, program, MISS, prompt, str(place))
    found = program.wait_line(lambda text: text.startswith("message ") or text == "prompt hidden",
                              missed)
    require(program.lines()[found] == "message " + LATER_FIND,
            f"the digit {place} right after the miss was not taken: the trace goes on with "
            f"{program.lines()[missed:found + 1]}")
    answer(client, program, LATER_FIND, missed)
    log("a digit right after the miss was taken; the boxes are the window's")


def body(args):
    with desktop(args, wm=args.wm, size=SCREEN) as place, \
            launch(args, place, window=False, scale=args.scale) as g:
        program = g.program
        program.wait_line("prompt hidden", timeout=15)  # the last step of the load
        client = Client(place.display)
        placed = check_placement(client, args.scale)
        check_request_refused(client, program, placed, "full-screen", "fullscreen")
        check_request_refused(client, program, placed, "maximise",
                              "maximized_vert", "maximized_horz")
        subprocess.run(["import", "-window", "root",
                        os.path.join(args.artefacts, "after-requests.png")], env=client.env)
        if args.play:
            play_with_keys(client, program, args.artefacts)
        subprocess.run([args.xprobe, "close", client.id], env=client.env, check=True)
        program.require_clean_exit(5, "on close")


def extra(parser):
    parser.add_argument("--scale", type=float, default=1.0, help="QT_SCALE_FACTOR")
    parser.add_argument("--wm", choices=("openbox", "icewm"), default="openbox")
    parser.add_argument("--play", action="store_true", help="and play by keys to a miss")


if __name__ == "__main__":
    run_test(body, arguments(extra))
