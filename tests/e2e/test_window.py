#!/usr/bin/env python3
"""The real window, started from a folder other than its own: its size and
place on the screen, the menu bar, and the colours a player first sees."""

from harness import arguments, log, require, run_test
from linux_game import SCREEN, desktop, launch
from screen import (BLACK, CAPTION_YELLOW, CLIENT_HEIGHT, CLIENT_WIDTH, HITS_RECT, PALE_GREEN,
                    PLAYS_RECT, PROMPT_RECT, SALMON, TABLE_GREEN, TABLE_LEFTS, TABLE_TOP)

# (what, logical point in the client area, colour it must show)
CONTROL_POINTS = [
    ("table, top left corner", (3, 3), TABLE_GREEN),
    ("table, top right corner", (413, 3), TABLE_GREEN),
    ("table, between Pic1 and Pic2", (88, 60), TABLE_GREEN),
    ("table, below the places", (200, 112), TABLE_GREEN),
    ("table, between the panels", (188, 200), TABLE_GREEN),
    ("table, bottom edge", (300, 262), TABLE_GREEN),
    ("empty Pic0, inside its frame", (96, 196), SALMON),
    ("salmon panel, left of Pic0", (36, 200), SALMON),
    ("salmon panel, right of Pic0", (150, 240), SALMON),
    ("counter panel, lower left", (200, 240), BLACK),
    ("counter panel, upper right", (396, 136), BLACK),
]

# (what, logical rectangle, colour that fills it entirely)
FILLED_AREAS = [
    ("hidden prompt: only the salmon panel", PROMPT_RECT, SALMON),
    ("blank counter L1", HITS_RECT, BLACK),
    ("blank counter L2", PLAYS_RECT, BLACK),
]

CAPTIONS = [("正 解 数", (208, 152, 81, 33)), ("ﾌﾟﾚｲ回数", (208, 192, 89, 33))]


def check_geometry(window, screen_size):
    info = window.info
    require(info.width == CLIENT_WIDTH,
            f"window {info.width} px wide, the client area must be {CLIENT_WIDTH}")
    require(15 <= window.menu_height <= 40,
            f"window {info.height} px high leaves {window.menu_height} px for the menu bar "
            f"above a client area of {CLIENT_HEIGHT}")
    # Centred across, 200 twips (13⅓ px) above the middle.
    width, height = screen_size
    want_x = (width - info.width) / 2
    want_y = height / 2 - info.height / 2 - 200 / 15
    require(abs(info.x - want_x) <= 1 and abs(info.y - want_y) <= 1,
            f"window at ({info.x}, {info.y}), expected about ({want_x:.1f}, {want_y:.1f})")


def check_colours(window, picture):
    faults = []
    for what, point, colour in CONTROL_POINTS:
        seen = picture.at(*window.point(*point))
        if seen != colour:
            faults.append(f"{what} at {point}: {seen}, expected {colour}")
    for what, rect, colour in FILLED_AREAS:
        share = picture.share(window.rect(*rect), colour)
        if share < 1.0:
            faults.append(f"{what}: only {share:.0%} is {colour}")
    for caption, rect in CAPTIONS:
        if picture.share(window.rect(*rect), CAPTION_YELLOW, 40) < 0.03:
            faults.append(f"caption {caption}: no yellow text")
    # The counter panel's one-pixel pale green outline, along its left edge.
    outline = [picture.at(*window.point(x, 190)) for x in (191, 192, 193)]
    if PALE_GREEN not in outline:
        faults.append(f"counter panel outline at x 191..193: {outline}, no {PALE_GREEN}")
    for k, left in enumerate(TABLE_LEFTS, start=1):
        if window.look(picture, k) != "empty-table":
            faults.append(f"Pic{k}: {window.look(picture, k)}, expected the empty table look")
        frame = picture.at(*window.point(left, TABLE_TOP + 40))
        if frame == TABLE_GREEN:
            faults.append(f"Pic{k}: no frame at its left edge")
    if window.look(picture, 0) != "empty-target":
        faults.append(f"Pic0: {window.look(picture, 0)}, expected the empty target look")
    require(not faults, "\n  ".join(["the first look is wrong:", *faults]))


def check_menu_bar(window, picture):
    bar_rows = picture.area(0, 0, picture.width, window.menu_height)
    require(TABLE_GREEN not in bar_rows, "the menu bar area shows the table green")
    centres = window.menu_entry_centres(picture)
    log("menu bar entries at x =", [x for x, _ in centres])
    require(centres[0][0] < 60, f"the first menu entry is centred at x {centres[0][0]}, "
            "not at the left edge")


def body(args):
    # Started from a folder other than its own.
    with desktop(args) as place, launch(args, place, cwd=place.started_here) as g:
        window = g.window
        picture = window.grab()
        g.screen.screenshot("first-look")
        check_geometry(window, SCREEN)
        check_colours(window, picture)
        check_menu_bar(window, picture)
        window.request_close()
        g.program.require_clean_exit(5, "on close")


if __name__ == "__main__":
    run_test(body, arguments())
