#!/usr/bin/env python3
"""Which cue files the program opens, watched with strace: the five beside
the program, whatever folder it was started from and whatever characters
the program's folder path holds; never a file of those names elsewhere.

The program is started from a folder that holds decoy cue files, so a
program that looked them up in its working directory would open those."""

import codecs
import os
import re
import shutil

from harness import SKIPPED, Failure, arguments, log, require, run_test, wait_until
from linux_game import desktop, launch

CUE_NAMES = [f"k0{i}.wav" for i in range(5)]

_CALL = re.compile(r'^(\d+)\s+(openat|open|chdir)\((?:AT_FDCWD, |\d+<[^>]*>, )?"((?:[^"\\]|\\.)*)"')
_RESULT = re.compile(r"\)\s+=\s+(-?\d+)")
_RESUMED = re.compile(r"^(\d+)\s+<\.\.\. (openat|open|chdir) resumed>")


def decode(escaped):
    """strace's C-escaped string (non-ASCII bytes as \\ooo) as text."""
    raw = codecs.escape_decode(escaped.encode("ascii", "backslashreplace"))[0]
    return raw.decode("utf-8", "replace")


def file_calls(log_path, start_dir):
    """(absolute path, result) of every open and chdir in the strace log,
    relative paths resolved against the working directory of that moment."""
    calls, pending = [], {}
    cwd = start_dir
    with open(log_path, encoding="ascii", errors="replace") as lines:
        for line in lines:
            call = _CALL.match(line)
            resumed = _RESUMED.match(line)
            if call:
                pid, kind, path = call.group(1), call.group(2), decode(call.group(3))
                result = _RESULT.search(line[call.end():])
                if result is None:
                    pending[pid] = (kind, path)
                    continue
            elif resumed and resumed.group(1) in pending:
                pid = resumed.group(1)
                kind, path = pending.pop(pid)
                result = _RESULT.search(line)
            else:
                continue
            status = int(result.group(1)) if result else -1
            absolute = os.path.normpath(os.path.join(cwd, path))
            if kind == "chdir":
                if status == 0:
                    cwd = absolute
                continue
            calls.append((absolute, status))
    return calls


def wait_for_cue_opens(log_path, start_dir, folder, timeout):
    """Waits until the five cues have been opened from folder, for timeout
    seconds at most (check_cue_opens then tells what was opened)."""
    def opened():
        return {os.path.basename(p) for p, status in file_calls(log_path, start_dir)
                if status >= 0 and os.path.dirname(p) == folder}.issuperset(CUE_NAMES)

    try:
        wait_until(opened, "", timeout, interval=0.1)
    except Failure:
        pass


def check_cue_opens(calls, folder):
    """The five cues and one sound module were opened from folder, and no
    file of their names anywhere else."""
    cue_calls = [(p, s) for p, s in calls if os.path.basename(p) in CUE_NAMES]
    for path, status in cue_calls:
        log(f"opened {path!r}: {status}")
    strays = sorted({p for p, _ in cue_calls if os.path.dirname(p) != folder})
    require(not strays, f"cue files looked for outside {folder!r}: {strays}")
    opened = {os.path.basename(p) for p, s in cue_calls if s >= 0}
    missing = sorted(set(CUE_NAMES) - opened)
    require(not missing, f"cue files never opened from {folder!r}: {missing}")
    modules = [n for n in os.listdir(folder) if n.endswith(".so")]
    require(modules, f"no sound module in {folder!r}")
    # The game opens the first module that gives it a player: the one for
    # the sound server, or SDL's where the tests ask for SDL's silent driver.
    opened = [m for m in modules
              if any(p == os.path.join(folder, m) and s >= 0 for p, s in calls)]
    require(opened, f"none of the sound modules {modules} in {folder!r} was opened")
    strays = sorted({p for p, s in calls if s >= 0 and os.path.basename(p) in modules
                     and os.path.dirname(p) != folder})
    require(not strays, f"sound modules opened from outside {folder!r}: {strays}")
    log(f"all {len(CUE_NAMES)} cues and the sound module {opened} opened from {folder}")


def decoys(folder, started_here):
    """Cue files in the folder the program is started from."""
    for name in CUE_NAMES:
        shutil.copy2(os.path.join(folder, name), os.path.join(started_here, name))


def body(args):
    strace = shutil.which("strace")
    if strace is None:
        log("strace is not installed: cannot watch the program's file opens")
        raise SystemExit(SKIPPED)
    strace_log = os.path.join(args.artefacts, "strace.txt")
    wrapper = [strace, "-f", "-s", "4096", "-e", "trace=openat,open,chdir", "-o", strace_log]
    with desktop(args, folder_name=args.folder_name, prepare=decoys) as place:
        folder, elsewhere = os.path.dirname(place.executable), place.started_here
        # A sanitized build cannot check for leaks under ptrace.
        with launch(args, place, window_timeout=30, cwd=elsewhere, wrapper=wrapper,
                   leak_check=False) as g:
            # A start plays cues, so by the memorise message every cue file
            # the game needs has been looked for.
            g.window.click_menu(0)
            g.screen.wait_message_box(g.window, timeout=30)
            wait_for_cue_opens(strace_log, elsewhere, folder, timeout=10)
            g.window.request_close()
            g.program.require_clean_exit(15, "on close")

        check_cue_opens(file_calls(strace_log, elsewhere), folder)

def extra(parser):
    parser.add_argument("--folder-name", required=True,
                        help="name of the folder the program is copied into")


if __name__ == "__main__":
    run_test(body, arguments(extra))
