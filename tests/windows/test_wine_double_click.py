#!/usr/bin/env python3
"""Double clicks on a place and on a box's OK (tests/e2e/double_clicks.py),
on the Windows program under Wine and openbox."""

from double_clicks import play, xdotool_double_click
from win_screen import place_id
from wine_game import arguments, game, run


def ok_centre(box):
    """The screen point at the middle of the box's OK button."""
    left, top, right, bottom = box.buttons()[0]["rect"]
    x, y = box.data["client"][0], box.data["client"][1]
    return x + (left + right) // 2, y + (top + bottom) // 2


def body(args):
    with game(args, openbox=True) as g:
        player = g.player()

        def on_place(place):
            g.hands.xdotool(*xdotool_double_click(
                "--sync", *player.window.look().centre_of(place_id(place))))

        def on_box(box):
            g.hands.xdotool(*xdotool_double_click("--sync", *ok_centre(box)))

        play(player, g.program, on_place, on_box)
        player.window.request_close()
        g.program.require_clean_exit(15, "on close")


if __name__ == "__main__":
    run(body, arguments())
