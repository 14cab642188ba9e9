#!/usr/bin/env python3
"""Every text of every catalog the Windows program carries fits the place it
is drawn in, measured by text_fit.exe under Wine in the program's own fonts
at one density (--dpi): the prompt and the captions in their boxes, the menu
bar on one row of the window, no message box wider than the widest one of
the Japanese game. A language of po/LINGUAS is measured with no new code;
the run must show it measured."""

import os
import subprocess

from harness import log, require
from wine_game import arguments, desktop, run

LINGUAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                       "po", "LINGUAS")


def languages():
    with open(LINGUAS, encoding="utf-8") as listed:
        named = [line.strip() for line in listed if line.strip() and not line.startswith("#")]
    return ["ja", *named]


def body(args):
    with desktop(args, dpi=args.dpi) as (_, session):
        done = subprocess.run(["wine", session.windows_path(args.fit)], env=session.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    report = done.stdout.decode("utf-8", "replace")
    os.makedirs(args.artefacts, exist_ok=True)
    with open(os.path.join(args.artefacts, "text_fit.txt"), "w", encoding="utf-8") as out:
        out.write(report)
    log(report)
    lines = report.splitlines()
    require(lines and lines[0].startswith(f"dpi {args.dpi},"),
            f"text_fit measured at another density: {lines[:1]}")
    measured = {line.split()[1] for line in lines if line.startswith(("ok ", "FAIL "))}
    require(measured == set(languages()),
            f"text_fit measured the languages {sorted(measured)}, not {languages()}")
    failed = [line for line in lines if line.startswith("FAIL ")]
    require(not failed, "texts that do not fit their place:\n" + "\n".join(failed))
    require(done.returncode == 0, f"text_fit ended with {done.returncode}: "
            f"{done.stderr.decode('utf-8', 'replace')[-400:]}")


def extra(parser):
    parser.add_argument("--dpi", type=int, required=True)
    parser.add_argument("--fit", required=True, help="text_fit.exe")


if __name__ == "__main__":
    run(body, arguments(extra))
