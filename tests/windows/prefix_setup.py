#!/usr/bin/env python3
"""Makes the build's Wine prefix for the Windows program's tests once,
before they run (they share it), and clears the sessions that tests
killed by a timeout may have left behind (older than any test may run).

prefix_setup.py PREFIX"""

import os
import shutil
import subprocess
import sys
import time

from wine import make_prefix, wine_environment

STALE_AFTER = 3600  # seconds


def clear_sessions(prefix):
    sessions = os.path.join(os.path.dirname(os.path.abspath(prefix)), "sessions")
    if not os.path.isdir(sessions):
        return
    for name in os.listdir(sessions):
        left = os.path.join(sessions, name)
        if time.time() - os.path.getmtime(left) < STALE_AFTER:
            continue
        subprocess.run(["wineserver", "--kill"], env=wine_environment(left),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        shutil.rmtree(left, ignore_errors=True)


if __name__ == "__main__":
    clear_sessions(sys.argv[1])
    made = make_prefix(sys.argv[1])
    with open(os.path.join(made, ".porukamin-ready")) as ready:
        print(ready.read().strip())
