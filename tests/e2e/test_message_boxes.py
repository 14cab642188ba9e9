#!/usr/bin/env python3
"""The message boxes under a real window manager (openbox, or icewm with its
taskbar, on the test's own X server), through a play with a miss and a
later find and the start of a second play:

- every box leaves the card row, the target place and the prompt in sight
  and lies wholly on the screen (icewm's taskbar leaves less of it), also
  for a window moved so low that nothing fits below it;
- all boxes of a play stand in one spot, whatever the lines of their
  texts: they share their centre across, and each spans the first box's
  middle row;
- every box shows its whole title: openbox cuts a title that has no room,
  so the title's ink in each box's title bar must span as far as in the
  memorise box's, which is wide for its text;
- a box keeps the keyboard: after a click on the game window, Return still
  answers it; after the window is minimised and restored, the box is back,
  focused, and Return answers it;
- with a box open, the exit command still ends the program."""

from harness import Failure, arguments, log, require, run_test, wait_until
from linux_game import game
from managed import Frame
from play_model import LATER_FIND, MEMORISE_TEXT, MISS, PLAY_OVER_TEXT, target_place
from screen import (MENU_EXIT, MENU_SPEED, PLACE_HEIGHT, PLACE_WIDTH, PROMPT_RECT, TABLE_LEFTS,
                    TABLE_TOP, TARGET_CORNER, most_common)

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024
INK = 48  # how far a pixel must lie from its row's ground to count as ink


def on_screen(window, x, y, width, height):
    """A rectangle of the window's layout (logical pixels at scale 1) on the
    screen."""
    left, top = window.point(x, y)
    right, bottom = window.point(x + width, y + height)
    return Frame(window.info.x + left, window.info.y + top, right - left, bottom - top)


def kept_in_sight(window):
    """What a box must leave in sight: the five table places, the target
    place and the prompt."""
    return {
        "cards": on_screen(window, TABLE_LEFTS[0], TABLE_TOP,
                           TABLE_LEFTS[-1] + PLACE_WIDTH - TABLE_LEFTS[0], PLACE_HEIGHT),
        "target": on_screen(window, *TARGET_CORNER, PLACE_WIDTH, PLACE_HEIGHT),
        "prompt": on_screen(window, *PROMPT_RECT),
    }


def work_area(screen):
    """The part of the screen for windows (less icewm's taskbar)."""
    found = screen.root_property("_NET_WORKAREA")
    if len(found) >= 4:
        return Frame(*found[:4])
    return Frame(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT)


def title_ink_span(picture, frame, client_top):
    """The width of the title's ink in a window's title bar: the columns of
    the bar that differ from their row's ground, leaving out the icon at the
    left (a square as high as the bar) and the buttons at the right (columns
    inked over most of the bar's height)."""
    rows = range(frame.y + 2, client_top - 2)
    icon = client_top - frame.y
    grounds = {y: most_common(picture.area(frame.x, y, frame.width, 1)) for y in rows}

    def inked(x, y):
        return max(abs(a - b) for a, b in zip(picture.at(x, y), grounds[y])) > INK

    heights = [sum(inked(x, y) for y in rows) for x in range(frame.x + icon, frame.right - 2)]
    tall = [i for i, h in enumerate(heights) if h >= 0.6 * len(rows)]
    middle = len(heights) // 2
    left = max([i for i in tall if i < middle], default=-1) + 1
    right = min([i for i in tall if i > middle], default=len(heights))
    ink = [i for i in range(left, right) if heights[i] > 0]
    return ink[-1] - ink[0] + 1 if ink else 0


class BoxChecks:
    def __init__(self, screen, window):
        self.screen = screen
        self.window = window
        self.reference_title = None
        self.first_of_play = None

    def check(self, box, label, first_of_play=False):
        """The box's place and its title."""
        screen, window = self.screen, self.window
        frame = screen.frame(box)
        parts = kept_in_sight(window)
        area = work_area(screen)
        shot = screen.screenshot(label)
        log(f"{label}: box frame {frame}, {parts}, work area {area} ({shot})")
        require(frame.inside(area), f"{label}: the box {frame} is not wholly in the work area {area}")
        for name, part in parts.items():
            require(not frame.intersects(part), f"{label}: the box {frame} covers the {name} {part}")
        if first_of_play:
            self.first_of_play = frame
        first = self.first_of_play
        # Across, off by a pixel at most where the widths' halves round apart.
        require(abs((frame.x + frame.right) - (first.x + first.right)) <= 2 and
                frame.y <= (first.y + first.bottom) // 2 < frame.bottom,
                f"{label}: the box {frame} stands elsewhere than the first box of the play {first}")
        picture = screen.grab("root")
        title = title_ink_span(picture, frame, box.y)
        if self.reference_title is None:
            # The memorise box is wide for its text whatever its least width:
            # its title shows in full, and every later box must match it.
            require(title > 0, f"{label}: no title in the box's title bar")
            self.reference_title = title
        log(f"{label}: title ink {title} px wide, {self.reference_title} px in the memorise box")
        require(abs(title - self.reference_title) <= 1,
                f"{label}: the title shows {title} px of ink, {self.reference_title} px in full: cut")

    def keeps_keyboard_after_click(self, program, box):
        """A click on a card of the game window, then Return to whatever has
        the focus."""
        screen, window = self.screen, self.window
        x, y = window.place_centre(1)
        require(not screen.frame(box).intersects(Frame(window.info.x + x, window.info.y + y, 1, 1)),
                "the box covers the first card")
        mark = program.count()
        taken = screen.user_time(window.id)
        screen.click(window.id, x, y)
        # The program has the press once it records it as the window's user
        # time; the box must then hold the keyboard for the window manager
        # and for the X server.
        wait_until(lambda: screen.user_time(window.id) != taken,
                   "never: the click reached the program")
        wait_until(lambda: screen.focused() == box.id and screen.active() == box.id,
                   "never: the box back at the keyboard, for the window manager and the X server")
        screen.xdotool("key", "Return")
        screen.wait_closed(box)
        program.wait_line(lambda text: True, mark, timeout=5)

    def back_after_minimise(self, program, box):
        screen = self.screen
        screen.xdotool("windowminimize", "--sync", self.window.id)
        wait_until(lambda: not screen.visible(self.window.id), "the window did not minimise")
        screen.xdotool("windowactivate", "--sync", self.window.id)
        try:
            wait_until(lambda: screen.focused() == box.id, "", interval=0.05)
        except Failure:
            pass  # told below: whether the box shows, and where the focus is
        require(screen.visible(box.id), "the box is not shown after the window was restored")
        require(screen.focused() == box.id,
                f"window {screen.focused()} has the focus after the restore, not the box")
        mark = program.count()
        screen.xdotool("key", "Return")
        screen.wait_closed(box)
        program.wait_line(lambda text: True, mark, timeout=5)


def play_with_miss(player, checks):
    program, screen, window = player.program, player.screen, player.window
    start = player.start()
    program.wait_line("message " + MEMORISE_TEXT, start, timeout=15)
    box = screen.wait_message_box(window)
    checks.check(box, "memorise", first_of_play=True)
    checks.keeps_keyboard_after_click(program, box)
    prompt = program.wait_line("prompt shown", start, timeout=60)
    place = target_place(program.lines()[start:prompt + 1])
    player.window.click_place(1 if place != 1 else 2)
    miss = program.wait_line("message " + MISS, prompt, timeout=10)
    box = screen.wait_message_box(window)
    checks.check(box, "miss")
    player.answer_box()
    # The guess is taken once the game is back from the box.
    program.wait_line("wait over", miss, timeout=10)
    player.window.click_place(place)
    again = program.wait_line("message " + LATER_FIND, miss, timeout=10)
    box = screen.wait_message_box(window)
    checks.check(box, "later-find")
    player.answer_box()
    program.wait_line("message " + PLAY_OVER_TEXT, again, timeout=10)
    box = screen.wait_message_box(window)
    checks.check(box, "play-over")
    move_low(player)
    mark = program.count()
    player.answer_box()
    return mark


def move_low(player):
    """Moves the window so low that its panels leave the screen."""
    screen, window = player.screen, player.window
    frame = screen.frame(window.info)
    screen.xdotool("windowmove", "--sync", window.id, frame.x, SCREEN_HEIGHT - frame.height // 2)

    def moved():
        return next((w for w in screen.windows() if w.id == window.id and w.y != window.info.y),
                    None)

    window.info = wait_until(moved, "the window did not move", interval=0.05)


def low_window_play(player, checks, mark):
    """The next play, with the window low on the screen: the box goes above
    it where the panels leave no room; then a minimise and a restore with
    the box open."""
    screen, window, program = player.screen, player.window, player.program
    program.wait_line("message " + MEMORISE_TEXT, mark, timeout=15)
    box = screen.wait_message_box(window)
    checks.check(box, "memorise-low-window", first_of_play=True)
    # openbox lets the window's panels leave the screen; icewm keeps the
    # window in the area above its taskbar, where the box still fits over
    # the panels.
    frame, window_frame = screen.frame(box), screen.frame(window.info)
    room = min(window_frame.bottom, work_area(screen).bottom) - kept_in_sight(window)["cards"].bottom
    if room < frame.height:
        require(frame.bottom <= window_frame.y,
                f"the box {frame} of a window low on the screen is not above it")
    else:
        log(f"the window stays {room} px above the work area's bottom: the box over its panels")
        require(frame.y >= window_frame.y and frame.bottom <= window_frame.bottom,
                f"the box {frame} is not over the panels of the window {window_frame}")
    checks.back_after_minimise(program, box)
    return mark


def exit_with_box_open(player, mark):
    """A guess, and the exit command while its box is open."""
    screen, window, program = player.screen, player.window, player.program
    program.wait_line("prompt shown", mark, timeout=60)
    guess = program.count()
    window.click_place(1)
    program.wait_line(lambda text: text.startswith("message "), guess, timeout=10)
    screen.wait_message_box(window)
    window.click_menu(MENU_EXIT, player.centres)
    program.require_clean_exit(5, "on the exit command with a box open")


def body(args):
    with game(args, wm=args.wm, size=(SCREEN_WIDTH, SCREEN_HEIGHT), scale=args.scale) as g:
        player = g.player()
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")  # fast
        checks = BoxChecks(g.screen, g.window)
        mark = play_with_miss(player, checks)
        mark = low_window_play(player, checks, mark)
        exit_with_box_open(player, mark)


def extra(parser):
    parser.add_argument("--scale", type=float, default=1)
    parser.add_argument("--wm", choices=("openbox", "icewm"), default="openbox")


if __name__ == "__main__":
    run_test(body, arguments(extra))
