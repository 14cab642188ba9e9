#!/usr/bin/env python3
"""The Windows program's first frame is its table as it stays: the window
paints the places and labels itself before their own windows are made, and
those then paint the very same pixels. Taken from outside at the first frame
that shows the table, and again two seconds later (places, labels, card art
and fonts all made by then): the client areas are identical, so nothing
flashes or moves as the program settles, and nothing of the table is missing
from its first frame."""

import os
import tempfile

from harness import log, require
from screen import CLIENT_HEIGHT, CLIENT_WIDTH, Picture, Screen
from wine_game import arguments, copy_game, desktop, run

HOLD_MS = 2000


def differing(first, last, scale):
    """The client-area pixels, at the window's bottom, that differ."""
    width, height = round(CLIENT_WIDTH * scale), round(CLIENT_HEIGHT * scale)
    require((first.width, first.height) == (last.width, last.height),
            f"the window changed size: {first.width}×{first.height} → {last.width}×{last.height}")
    top = first.height - height
    left = (first.width - width) // 2
    a = first.area(left, top, width, height)
    b = last.area(left, top, width, height)
    return [(i % width, i // width) for i, (p, q) in enumerate(zip(a, b)) if p != q]


def body(args):
    scale = args.dpi / 96
    with desktop(args, dpi=args.dpi) as (server, session), \
            tempfile.TemporaryDirectory(prefix="wine-first-frame-") as scratch:
        executable = copy_game(args, os.path.join(scratch, "game"))
        screen = Screen(args.xprobe, server.display, args.artefacts, env=session.env)
        shots = [os.path.join(args.artefacts, f"{name}-{args.dpi}.ppm") for name in ("first",
                                                                                    "settled")]
        with open(os.path.join(args.artefacts, "xprobe.txt"), "w") as output:
            status, figures = screen.start_timed(["wine", executable], hold_ms=HOLD_MS,
                                                 timeout_ms=60000, stderr=output, scale=scale,
                                                 shots=shots)
        require(status == 0, f"no first frame: {figures}")
        log(f"first frame after {figures['first_frame_ms']} ms")
        changed = differing(Picture(shots[0]), Picture(shots[1]), scale)
        require(not changed, f"{len(changed)} pixels of the client area changed after the first "
                f"frame, the first at {changed[:5]} (see {shots})")


if __name__ == "__main__":
    def options(parser):
        parser.add_argument("--dpi", type=int, default=96)
    run(body, arguments(options))
