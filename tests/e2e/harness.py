"""The frame of every end-to-end test, of all three front ends: its
options, its verdict, its one way to wait, its own X server and its own copy
of the program's folder."""

import argparse
import contextlib
import os
import select
import shutil
import subprocess
import sys
import time

SKIPPED = 77  # the tests' SKIP_RETURN_CODE


class Failure(Exception):
    """The program did not behave as the test expects."""


def require(condition, message):
    if not condition:
        raise Failure(message)


def log(*parts):
    print(*parts, flush=True)


# The options a suite's tests are given by CMake, besides --artefacts.
OPTIONS = {
    "--bin": "the program's build folder",
    "--xprobe": "the X probe (tests/e2e/xprobe)",
    "--site": "the built site (build/wasm/site)",
    "--probe": "win_probe.exe",
    "--prefix": "the build's Wine prefix",
}
LINUX = ("--bin", "--xprobe")


def arguments(extra=None, needs=LINUX):
    """The options every test takes: those named in needs (of OPTIONS), an
    empty artefacts folder, and those that extra(parser) adds."""
    parser = argparse.ArgumentParser()
    for option in needs:
        parser.add_argument(option, required=True, help=OPTIONS[option])
    parser.add_argument("--artefacts", required=True, help="where screenshots and logs go")
    if extra:
        extra(parser)
    args = parser.parse_args()
    shutil.rmtree(args.artefacts, ignore_errors=True)
    os.makedirs(args.artefacts)
    return args


def run_test(body, args):
    """Runs body(args); prints the failure and exits non-zero on one."""
    try:
        body(args)
    except Failure as failure:
        log("FAILED:", failure)
        sys.exit(1)
    log("passed")


def wait_until(condition, what, timeout=5.0, interval=0.02, changed=None, hopeless=None):
    """Waits until condition() gives something true, and returns that. With
    changed (a threading.Condition, held while condition runs) it looks again
    whenever changed is notified, else every interval seconds. Fails with
    what (a text, or a function that makes one) once timeout has passed, or
    as soon as hopeless() holds."""
    deadline = time.monotonic() + timeout
    with changed if changed is not None else contextlib.nullcontext():
        while True:
            found = condition()
            if found:
                return found
            left = deadline - time.monotonic()
            if left <= 0 or (hopeless is not None and hopeless()):
                raise Failure(what() if callable(what) else what)
            if changed is not None:
                changed.wait(min(left, 0.2))
            else:
                time.sleep(min(interval, left))


def end_process(process, ask=subprocess.Popen.terminate, timeout=5.0):
    """Ends a process the test started: ask(process) to end (by default a
    SIGTERM), and a kill if it has not ended timeout seconds later."""
    if process.poll() is not None:
        return
    try:
        ask(process)
        process.wait(timeout)
    except (OSError, subprocess.TimeoutExpired):
        process.kill()
        process.wait()


# ---------------------------------------------------------------------------
# The X server and the program's folder


class XServer:
    """A private Xvfb on a display number it picks itself."""

    def __init__(self, width=1280, height=1024):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                self.process.kill()
                raise Failure("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def stop(self):
        end_process(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def copy_program(bin_dir, destination, program="porukamin"):
    """Copies what the program needs at run time (itself, its modules and the
    cue files) from the build folder into destination, and the compiled
    catalogs where the program looks for them from there (../share/locale,
    as in the build tree); returns the path of the copied program (named
    program: the Windows build's is porukamin.exe)."""
    os.makedirs(destination, exist_ok=True)
    copied = []
    for name in sorted(os.listdir(bin_dir)):
        if name == program or name.endswith(".wav") or ".so" in name:
            shutil.copy2(os.path.join(bin_dir, name), os.path.join(destination, name))
            copied.append(name)
    require(program in copied, f"no program in {bin_dir}")
    require(any(n.endswith(".wav") for n in copied), f"no cue files beside the program in {bin_dir}")
    catalogs = os.path.join(bin_dir, os.pardir, "share", "locale")
    if os.path.isdir(catalogs):
        shutil.copytree(catalogs, os.path.join(destination, os.pardir, "share", "locale"),
                        dirs_exist_ok=True)
    return os.path.join(destination, program)
