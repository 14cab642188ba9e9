#!/usr/bin/env python3
"""Double clicks on a place and on a box's OK (double_clicks.py), on the
Linux program under openbox."""

import os
import tempfile

from desktops import Openbox
from double_clicks import play, xdotool_double_click
from harness import XServer, arguments, copy_program, run_test
from managed import ManagedScreen
from player import Player
from program import Program
from screen import ok_button_centre


def body(args):
    with XServer() as server, Openbox(server.display, args.artefacts), \
            tempfile.TemporaryDirectory() as scratch:
        executable = copy_program(args.bin, os.path.join(scratch, "game"))
        screen = ManagedScreen(args.xprobe, server.display, args.artefacts)
        with Program(executable, server.display, args.artefacts) as program:
            window = screen.main_window(1)

            def on_place(place):
                screen.xdotool(*xdotool_double_click("--window", window.id,
                                                     *window.place_centre(place)))

            def on_box(box):
                x, y = ok_button_centre(screen.wait_drawn(box), box)
                screen.xdotool(*xdotool_double_click("--window", box.id, x, y))

            play(Player(screen, window, program), program, on_place, on_box)
            window.request_close()
            program.require_clean_exit(5, "on close")


if __name__ == "__main__":
    run_test(body, arguments())
