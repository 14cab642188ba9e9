#!/usr/bin/env python3
"""終了 at each kind of moment of a play (mid-deal, under the memorise box,
mid-shuffle, awaiting a guess, under a miss's or a find's box) stops the
game at once: from the moment the button goes down (a mark the test logs
to the console before the page sees the press) the trace holds only the
stop of the sound and the close, and nothing follows (no cue, no picture,
no pause) for longer than any pause of the play. The page then shows
#ended with #restart, and the open box is gone; #restart gives a fresh
game as after loading (default settings, empty places, blank counters),
from which the next moment is reached, and after the last a play is dealt
again."""

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import arguments, game_page, log, require, require_no_errors, run_test
from play_model import MEMORISE_TEXT, check_deal
from series_player import EMPTY, SeriesPlayer, place_name

CARDS = 3
QUIET = 1.5  # seconds: longer than the longest pause of a fast play (900 ms)
FRESH = {"places": {str(k): place_name(k, EMPTY) for k in range(6)}, "L1": "", "L2": "",
         "L01": "正 解 数", "L02": "ﾌﾟﾚｲ回数", "mes": None, "message": None, "ended": False}
LEAVING = ["stop sound", "close window"]
DEFAULT_CHECKS = {"mnuE0", "mnuMAI0", "mnuSOKU0"}


def reach(page, player, moment):
    """Starts a play and brings it to the moment; returns nothing."""
    if moment in ("guess", "miss-box", "find-box"):
        player.choose("mnuSOKU", 2)
    start = player.start()
    if moment == "deal":
        page.wait_line("pause 200", start, 10)
        return
    memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
    page.wait_until("document.getElementById('message').open", "the memorise box")
    if moment == "memorise":
        return
    player.answer(MEMORISE_TEXT, memorise)
    if moment == "shuffle":
        page.wait_line(lambda t: t.startswith("pause "), page.wait_line("reseed", memorise, 10), 10)
        return
    chance, prompt = player.await_guess(start, 1)
    if moment == "guess":
        return
    target = chance.target_place()
    place = target if moment == "find-box" else next(k for k in (1, 2, 3) if k != target)
    page.click(f"#Pic{place}")
    text = "スゴイ！一発・発見！" if moment == "find-box" else "ハズレ！"
    page.wait_line("message " + text, prompt, 10)
    page.wait_until("document.getElementById('message').open", f"the box of {text}")


def check_fresh(page, what):
    state = page.state()
    seen = {k: state[k] for k in FRESH}
    require(seen == FRESH, f"{what}: {seen}\nexpected: {FRESH}")
    disabled = {k for k, v in state["menus"].items() if v["disabled"]}
    require(not disabled, f"{what}: disabled entries {sorted(disabled)}")
    checked = {k for k, v in state["menus"].items() if v["checked"] == "true"}
    require(checked == DEFAULT_CHECKS, f"{what}: checked items {sorted(checked)}")


def exit_at(page, player, moment):
    reach(page, player, moment)
    page.mark_next_press(f"exit at {moment}")
    page.click("#mnuEND")
    pressed = page.mark_index(f"exit at {moment}")
    page.wait_line("close window", pressed, 5)
    page.quiet_for(QUIET)
    # From the press on, only the leaving steps: once, or twice when the
    # page's unload runs them again as a desktop window's does.
    after = page.lines()[pressed:]
    require(after in (LEAVING, LEAVING * 2),
            f"終了 {moment}: the trace from the press on is {after}")
    state = page.state()
    require(state["ended"] and state["restart"], f"終了 {moment}: #ended or #restart not shown")
    require(state["message"] is None, f"終了 {moment}: the box {state['message']} stays open")
    page.screenshot(f"{page.artefacts}/ended-{moment}.png")
    restart = page.count()
    page.click("#restart")
    page.wait_until("!document.getElementById('ended').checkVisibility()", "#ended hidden", 10)
    check_fresh(page, f"after #restart from {moment}")
    quiet = page.quiet_for(0.5)
    require(not [t for t in page.lines()[restart:] + quiet if t.startswith(("cue", "pause"))],
            f"after #restart from {moment} the game plays: {page.lines()[restart:]}")
    log(f"終了 {moment}: stopped, restarted")


def body(args):
    with game_page(args) as (page, _):
        page.artefacts = args.artefacts
        check_fresh(page, "at load")
        player = SeriesPlayer(page, "mouse", CARDS)
        for moment in args.moments:
            exit_at(page, player, moment)
        start = player.start()
        memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
        check_deal(page.lines()[:memorise + 1], start, 1, CARDS, 0)
        require_no_errors(page)


def extra(parser):
    parser.add_argument("--moments", nargs="+", required=True,
                        choices=("deal", "memorise", "shuffle", "guess", "miss-box", "find-box"))


if __name__ == "__main__":
    run_test(body, arguments(extra))
