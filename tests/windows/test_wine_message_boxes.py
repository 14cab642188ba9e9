#!/usr/bin/env python3
"""The Windows program's message boxes under Wine and a window manager
(openbox, or icewm with its taskbar) at a screen density (the prefix's
LogPixels), through a play with a miss and a later find:

- every box leaves the card row, the target place and the prompt in sight
  (its outer rectangle, frame and title bar included, meets none of them)
  and lies wholly in the screen's work area;
- the box is a message, not a window of its own: a title bar with a close
  box only. Its styles ask for no minimise or maximise box and no sizing
  border, and so does what Wine tells the window manager from them
  (_MOTIF_WM_HINTS). icewm honours that: it allows neither minimising nor
  maximising the box (_NET_WM_ALLOWED_ACTIONS). openbox gives every dialog
  a minimise button whatever the dialog asks (a system message box too), and
  allows no maximising or resizing of the box."""

import re
import subprocess

from harness import log, require
from play_model import LATER_FIND, MEMORISE_TEXT, MISS
from screen import MENU_SPEED
from win_screen import ids, place_id
from wine_game import arguments, game, run

WS_MAXIMIZEBOX = 0x00010000
WS_MINIMIZEBOX = 0x00020000
WS_THICKFRAME = 0x00040000
WS_SYSMENU = 0x00080000
WS_CAPTION = 0x00C00000
# _MOTIF_WM_HINTS: its flags, then the functions and decorations a window asks for.
MWM_FUNCTIONS, MWM_DECORATIONS = 1, 2
MWM_FUNC_ALL, MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = (
    1, 2, 8, 16, 32)
MWM_DECOR_ALL, MWM_DECOR_RESIZEH, MWM_DECOR_TITLE, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = (
    1, 4, 8, 32, 64)
# What a window manager must not allow a box that asks for a title and a close box only.
REFUSED_ACTIONS = {
    "openbox": ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                "_NET_WM_ACTION_RESIZE"),
    "icewm": ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
              "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"),
}


def meets(a, b):
    """Whether two rectangles (left, top, right, bottom) share a pixel."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(a, b):
    return a[0] >= b[0] and a[1] >= b[1] and a[2] <= b[2] and a[3] <= b[3]


def kept_in_sight(view):
    """The screen rectangles of the card row, the target and the prompt."""
    x0, y0 = view.client_origin()

    def on_screen(number):
        left, top, right, bottom = view.child(number)["rect"]
        return x0 + left, y0 + top, x0 + right, y0 + bottom

    first, last = on_screen(place_id(1)), on_screen(place_id(5))
    return {"cards": (first[0], first[1], last[2], last[3]),
            "target": on_screen(place_id(0)),
            "prompt": on_screen(ids()["kGuessPrompt"])}


def x_property(g, xid, name):
    return subprocess.run(["xprop", "-id", str(xid), name], env=g.hands.env,
                          capture_output=True, text=True).stdout.strip()


def work_area(g):
    found = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], env=g.hands.env,
                           capture_output=True, text=True).stdout
    numbers = [int(v) for v in re.findall(r"\d+", found.split("=", 1)[-1])]
    require(len(numbers) >= 4, f"no work area on the root: {found!r}")
    left, top, width, height = numbers[:4]
    return left, top, left + width, top + height


def check_box(g, box, label):
    view = g.probe.snapshot().game()
    outer = tuple(box.data["outer"])
    parts = kept_in_sight(view)
    area = work_area(g)
    shot = g.hands.screenshot(label)
    log(f"{label}: box {outer}, {parts}, work area {area} ({shot})")
    require(inside(outer, area), f"{label}: the box {outer} is not wholly in the work area {area}")
    for name, part in parts.items():
        require(not meets(outer, part), f"{label}: the box {outer} covers the {name} {part}")


def check_box_styles(g, box, wm):
    style = box.data["style"]
    log(f"box style {style:#010x}")
    require(style & WS_CAPTION == WS_CAPTION and style & WS_SYSMENU,
            f"the box has no title bar with a close box: style {style:#x}")
    for bit, name in ((WS_MINIMIZEBOX, "a minimise box"), (WS_MAXIMIZEBOX, "a maximise box"),
                      (WS_THICKFRAME, "a sizing border")):
        require(not style & bit, f"the box asks for {name}: style {style:#x}")

    hints = x_property(g, box.id, "_MOTIF_WM_HINTS")
    numbers = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", hints)]
    require(len(numbers) >= 3, f"the box has no window manager hints: {hints!r}")
    flags, functions, decorations = numbers[:3]
    log(f"_MOTIF_WM_HINTS: functions {functions:#x}, decorations {decorations:#x}")
    require(flags & MWM_FUNCTIONS and flags & MWM_DECORATIONS,
            f"the box leaves its functions and decorations to the window manager: {hints}")
    require(functions & MWM_FUNC_CLOSE and decorations & MWM_DECOR_TITLE,
            f"the box asks for no title or no close: {hints}")
    require(not functions & (MWM_FUNC_ALL | MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE |
                             MWM_FUNC_MAXIMIZE),
            f"the box asks to be sized, minimised or maximised: functions {functions:#x}")
    require(not decorations & (MWM_DECOR_ALL | MWM_DECOR_RESIZEH | MWM_DECOR_MINIMIZE |
                               MWM_DECOR_MAXIMIZE),
            f"the box asks for a sizing border, a minimise or a maximise button: "
            f"decorations {decorations:#x}")

    allowed = x_property(g, box.id, "_NET_WM_ALLOWED_ACTIONS")
    log(f"{wm} allows the box: {allowed}")
    require("_NET_WM_ACTION_CLOSE" in allowed, f"{wm} offers no close box: {allowed}")
    offered = [action for action in REFUSED_ACTIONS[wm] if action in allowed]
    require(not offered, f"{wm} offers {offered} on the box")


def body(args):
    with game(args, dpi=args.dpi, wm=args.wm) as g:
        player = g.player()
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        start = player.start()
        g.program.wait_line("message " + MEMORISE_TEXT, start, timeout=15)
        box = player.screen.wait_message_box(player.window)
        check_box(g, box, "memorise")
        check_box_styles(g, box, args.wm)
        place, prompt = player.to_prompt(start)
        player.window.click_place(1 if place != 1 else 2)
        miss = g.program.wait_line("message " + MISS, prompt, timeout=10)
        check_box(g, player.screen.wait_message_box(player.window), "miss")
        player.answer_box()
        player.window.click_place(place)
        g.program.wait_line("message " + LATER_FIND, miss, timeout=10)
        check_box(g, player.screen.wait_message_box(player.window), "later-find")
        player.answer_box()
        player.window.request_close()
        g.program.require_clean_exit(15, "on close")


def extra(parser):
    parser.add_argument("--dpi", type=int, required=True)
    parser.add_argument("--wm", choices=("openbox", "icewm"), default="openbox")


if __name__ == "__main__":
    run(body, arguments(extra))
