#!/usr/bin/env python3
"""ctxt.py PID SECONDS

Context switches of a process over a while: voluntary plus involuntary, summed
over all its threads (/proc/PID/task/*/status), counted at the start and at
the end. Prints "total=N", "threads=K" and one "thread TID NAME N" line per
thread that switched, busiest first. A thread that ends meanwhile is lost.
"""

import pathlib
import sys
import time


def snapshot(pid):
    threads = {}
    for task in pathlib.Path(f"/proc/{pid}/task").glob("*"):
        try:
            fields = dict(
                line.split(":", 1) for line in (task / "status").read_text().splitlines()
            )
        except (OSError, ValueError):
            continue
        switches = int(fields["voluntary_ctxt_switches"]) + int(
            fields["nonvoluntary_ctxt_switches"]
        )
        threads[task.name] = (fields["Name"].strip(), switches)
    return threads


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pid, seconds = int(sys.argv[1]), float(sys.argv[2])
    before = snapshot(pid)
    if not before:
        sys.exit(f"ctxt.py: no process {pid}")
    time.sleep(seconds)
    after = snapshot(pid)
    if not after:
        sys.exit(f"ctxt.py: process {pid} ended while it was watched")
    deltas = []
    for tid, (name, switches) in after.items():
        deltas.append((switches - before.get(tid, (name, 0))[1], tid, name))
    deltas.sort(reverse=True)
    print(f"total={sum(d for d, _, _ in deltas)}")
    print(f"threads={len(after)}")
    for delta, tid, name in deltas:
        if delta:
            print(f"thread {tid} {name} {delta}")


if __name__ == "__main__":
    main()
