#!/usr/bin/env python3
"""Input during a chain is dropped, not kept for later: while the shuffle
runs (three cards, fast), the player clicks every table place and the
target, every menu bar entry but 終了, and presses the digits, Space,
Return, the arrows, Tab, F2, F10 and Alt. None of it may change anything,
then or afterwards: the play's trace is exactly the one of a play whose
only input after OK was the guess made at the prompt (a click kept for
later would be taken as a guess the moment the table opens, a menu click
would open its menu, F10 would take the guess's key into the menu bar),
the settings stay as they were, and no menu or box is open after it."""

from harness import log, require
from play_model import FIRST_TRY_FIND, MOVES, PLAY_OVER_TEXT, check_play, target_place
from screen import MENU_CARDS, MENU_EXIT, MENU_SPEED
from win_screen import place_id
from wine_game import arguments, game, run

CARDS = 3
KEYS = ["1", "2", "3", "space", "Return", "Right", "Tab", "Left", "F2", "KP_2", "F10", "alt"]


def storm(g, player, start):
    """Input of every kind until the last move of the shuffle begins;
    returns how many inputs were sent."""
    window = player.window
    view = g.probe.snapshot().game()
    targets = [view.centre_of(place_id(k)) for k in range(0, 6)]
    targets += [player.window.menu_entry_centre(entry) for entry in range(6) if entry != MENU_EXIT]
    sent = 0

    def last_move_begun():
        emptied = [t for t in g.program.lines()[start:] if t.endswith(" P06") and t != "Pic0 P06"]
        # Every table place is emptied once at the start of the play, then
        # twice in each move.
        return len(emptied) >= 5 + 2 * (MOVES[CARDS] - 1)

    while not last_move_begun():
        x, y = targets[sent % len(targets)]
        g.hands.click_at(x, y)
        g.hands.keys(window.id, KEYS[sent % len(KEYS)])
        sent += 1
    return sent


def body(args):
    with game(args) as g:
        player = g.player()
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")
        menu_before = g.probe.snapshot().game().menu()
        start = player.start()
        memorise = g.program.wait_line(lambda t: t.startswith("message "), start, timeout=15)
        player.answer_box()
        g.program.wait_line("Pic1 P00", memorise, timeout=10)
        sent = storm(g, player, start)
        log(f"{sent} clicks and {sent} keys sent during the shuffle")
        g.hands.screenshot("after-the-storm")
        prompt = g.program.wait_line("prompt shown", start, timeout=30)
        place = target_place(g.program.lines()[start:prompt + 1], CARDS)
        g.hands.keys(player.window.id, str(place))
        found = g.program.wait_line(lambda t: t.startswith("message "), prompt, timeout=10)
        require(g.program.lines()[found] == "message " + FIRST_TRY_FIND,
                f"the guess at the target's place gave {g.program.lines()[found]!r}")
        player.answer_box()
        end = g.program.wait_line("message " + PLAY_OVER_TEXT, found, timeout=10)
        player.answer_box()
        g.program.wait_line("pause 900", end, timeout=5)
        # Exactly the play of one guess at the prompt.
        check_play(g.program.lines(), start, 1, CARDS, "fast", 0, [place], faces="numbers")
        after = g.probe.snapshot()
        require(not after.menus_open and not after.game().in_menu_mode,
                "a menu is open after the play")
        marks = [[i["checked"] for i in e.get("items") or []] for e in after.game().menu()]
        before = [[i["checked"] for i in e.get("items") or []] for e in menu_before]
        require(marks == before, f"the check marks changed: {before} to {marks}")
        require(MENU_CARDS < len(marks), "the menu bar lost entries")
        player.window.request_close()
        g.program.require_clean_exit(15, "on close")


if __name__ == "__main__":
    run(body, arguments())
