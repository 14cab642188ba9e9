#!/usr/bin/env python3
"""play_trace.py TRACE_LOG

Reads the game's trace log of one play (lines "<seconds> porukamin.trace:
<call>", as QT_MESSAGE_PATTERN="%{time process} %{category}: %{message}"
writes them) and compares the animation's elapsed time with the sum of its
pauses, in the two stretches that no message box interrupts:
  deal  from the first pause after the start command to the memorise message
  rest  from the first pause after that message (cards turned down, shuffle,
        the pause before the target) to the call that follows its last pause
Prints deal_/rest_ elapsed_ms, pauses_ms, pauses (count) and late_ms (how
much later than asked the pauses ended, summed: the rest of elapsed minus
pauses is the work between them), one "key=value" a line; exits 1 when the
log holds no whole play. The log's times are whole milliseconds.
"""

import re
import sys

LINE = re.compile(r"^\s*(\d+(?:\.\d+)?) porukamin\.trace: (.*?)\r?$")


def read_calls(path):
    calls = []
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = LINE.match(line)
            if match:
                calls.append((float(match.group(1)) * 1000.0, match.group(2)))
    return calls


def index_after(calls, start, predicate):
    for i in range(start, len(calls)):
        if predicate(calls[i][1]):
            return i
    return None


def pause_ms(call):
    return int(call.split()[1]) if call.startswith("pause ") else None


def stretch(calls, begin, end):
    """Pauses in calls[begin:end]: (elapsed from the first pause to the call
    after the last one, sum of pauses, count, lateness summed)."""
    pauses = [i for i in range(begin, end) if pause_ms(calls[i][1]) is not None]
    if not pauses or pauses[-1] + 1 >= len(calls):
        return None
    elapsed = calls[pauses[-1] + 1][0] - calls[pauses[0]][0]
    asked = sum(pause_ms(calls[i][1]) for i in pauses)
    ended = sum(calls[i + 1][0] - calls[i][0] for i in pauses)
    return elapsed, asked, len(pauses), ended - asked


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    calls = read_calls(sys.argv[1])
    start = index_after(calls, 0, lambda c: c == "mnuSTART disabled")
    memorise = start is not None and index_after(calls, start, lambda c: c.startswith("message "))
    target = memorise and index_after(calls, memorise, lambda c: c == "prompt shown")
    if not target:
        print("play_trace.py: no whole play in the log", file=sys.stderr)
        sys.exit(1)
    deal = stretch(calls, start, memorise)
    rest = stretch(calls, memorise, target)
    if deal is None or rest is None:
        print("play_trace.py: a stretch of the play has no pause", file=sys.stderr)
        sys.exit(1)
    for name, (elapsed, pauses, count, late) in (("deal", deal), ("rest", rest)):
        print(f"{name}_elapsed_ms={elapsed:.0f}")
        print(f"{name}_pauses_ms={pauses}")
        print(f"{name}_pauses={count}")
        print(f"{name}_late_ms={late:.0f}")


if __name__ == "__main__":
    main()
