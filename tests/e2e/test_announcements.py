#!/usr/bin/env python3
"""What a screen reader on Linux is told during a play of five cards at the
fast speed, through the AT-SPI bus as Orca gets it: one notification that
shows for every card dealt face up, for every exchange (its two places, as
its first place blinks out) and for the target, with those words as its
name, in the trace's order and nothing more; never a face-down card. Where
Orca is installed it runs on the same bus, and its speech log must have
every exchange, spoken as the shuffle goes. With --language en the words
are English ("place 2: number card 4", "2 and 4")."""

import sys
import time

from accessibility_bus import AccessibilityBus, missing
import play_model
from announcements import check_trace, is_exchange
from harness import Failure, arguments, log, require, run_test, wait_until
from linux_game import desktop, launch
from program import LANGUAGES
from screen import MENU_CARDS, MENU_SPEED

SKIP = 77
CARDS, MOVES = 5, 9
# How late the bus may hand over an exchange's notification, past the next
# exchange's first blink in the trace, on a loaded machine; a move lasts
# over a second.
LATE = 0.5
# Orca reads the events of the settings' menus and boxes some seconds late on
# a loaded machine, and drops a flood of them unread.
ORCA_CATCH_UP = 3


def body(args):
    play_model.use_language(args.language)
    lacking = missing()
    if lacking:
        log(f"no accessibility bus here ({lacking} is missing): skipped")
        sys.exit(SKIP)
    with desktop(args) as place, AccessibilityBus(place.display, args.artefacts) as bus:
        orca = bus.start_orca()
        log("Orca runs on the bus" if orca else "Orca is not installed: the bus alone")
        with launch(args, place, language=args.language, environment=bus.program_env()) as g:
            screen, window, program, player = g.screen, g.window, g.program, g.player()
            player.choose(MENU_CARDS, 2, "mnuMAI(2) checked")
            player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")
            seen_before = len(bus.events)
            # By F2, as a player who cannot see the menu starts; once Orca
            # has caught up with the menus and boxes of the settings.
            time.sleep(ORCA_CATCH_UP if orca else 0)
            mark = program.count()
            screen.keys(window.id, "F2")
            start = program.wait_line("mnuSTART disabled", mark, timeout=10)
            _, prompt = player.to_prompt(start)
            trace = play_of(program.full_trace())
            # The last notification reaches the listener a moment later.
            try:
                wait_until(lambda: len(shown(bus.events[seen_before:])) >= CARDS + MOVES + 1,
                           "", timeout=10, interval=0.05)
            except Failure:
                pass  # the checks below tell what the bus showed
            everything = bus.events[seen_before:]
            events = shown(everything)
            window.request_close()
            program.wait_exit(5)
            spoken = bus.stop_orca() if orca else []

    lines = [line.text for line in trace]
    told = check_trace(lines, CARDS, MOVES)
    names = [event["name"] for event in events]
    log(f"{len(names)} notifications shown on the bus:", *names)
    require(names == told, f"the bus showed notifications {names}, the trace announced {told}")

    # The last card dealt is withdrawn (the notification's name emptied, with
    # nothing shown) before the first exchange is told.
    last_deal = max(i for i, e in enumerate(everything) if e in events and not is_exchange(e["name"])
                    and e["name"] != told[-1])
    first_move = next(i for i, e in enumerate(everything) if e in events and is_exchange(e["name"]))
    withdrawn = [e for e in everything[last_deal + 1:first_move]
                 if e["role"] == "notification" and e["type"].endswith("accessible-name")]
    require(any(e["name"] == "" for e in withdrawn),
            f"between the deal and the first exchange the notification was renamed {withdrawn}")

    # In time: each exchange's notification came while its move was under
    # way, after its first blink and before the next exchange's.
    blinks = [trace[index - 1] for index, line in enumerate(trace)
              if line.text.startswith("announce ") and is_exchange(line.text[9:])]
    exchanges = [event for event in events if is_exchange(event["name"])]
    for number, (event, blink) in enumerate(zip(exchanges, blinks)):
        require(event["at"] >= blink.read_at - LATE,
                f"exchange {number + 1} ({event['name']}) was told before it began")
        if number + 1 < len(blinks):
            require(event["at"] <= blinks[number + 1].read_at + LATE,
                    f"exchange {number + 1} ({event['name']}) was told only during the next one")

    if orca:
        # Orca takes a notification's name as it gets to the event: of cards
        # dealt 200 ms apart it may speak only the newer one, as a newer
        # announcement cuts an older one. Every exchange it must speak.
        heard = [text[len("notification "):-1] for text in spoken
                 if text.startswith("notification ")]
        log(f"Orca spoke {len(heard)} notifications:", *heard)
        require(heard == [text for text in told if text in heard] and len(set(heard)) > 0,
                f"Orca spoke {heard}, out of the order of {told}")
        exchanges_heard = [text for text in heard if is_exchange(text)]
        want = [text for text in told if is_exchange(text)]
        require(exchanges_heard == want, f"Orca spoke the exchanges {exchanges_heard}, "
                                         f"expected {want}")


def play_of(trace):
    """The last play's lines, from its start to its prompt."""
    start = max(i for i, line in enumerate(trace) if line.text == "mnuSTART disabled")
    prompt = next(i for i in range(start, len(trace)) if trace[i].text == "prompt shown")
    return trace[start:prompt + 1]


def shown(events):
    """The notifications that showed, from the listener's events."""
    return [e for e in events
            if e.get("type") == "object:state-changed:showing" and e.get("detail1") == 1
            and e.get("role") == "notification"]


def extra(parser):
    parser.add_argument("--language", choices=sorted(LANGUAGES), default="ja",
                        help="the player's language")


if __name__ == "__main__":
    run_test(body, arguments(extra))
