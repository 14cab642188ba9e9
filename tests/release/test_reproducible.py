#!/usr/bin/env python3
"""Makes ﾎﾟﾙｶﾐﾝ's packages twice and compares their bytes: the .deb, the
Windows .zip and installer and the site's archive, as tools/release.sh makes
them (tools/release/packages.py).

The first time from the build folders of the release, mingw and wasm presets
as tools/test.sh leaves them, with the source archive of the commit; the
second by tools/release.sh in that source archive unpacked at another,
deeper path, without the .git, with another user (when run as root),
umask, time zone and locale: it
builds only what the packages hold (no tests, no benchmarks) and makes the
whole release. In a tree with changes that are not committed, the second
build is of a copy of the tree's files instead (tools/release.sh refuses
such a tree), and the source archive is not compared.

On a difference it names the file and shows the first lines of diffoscope's
report on it.

test_reproducible.py [--source DIR] [--scratch DIR] [--jobs N]
"""

import argparse
import os
import pwd
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGES = os.path.join(HERE, "..", "..", "tools", "release", "packages.py")
PRESETS = ("release", "mingw", "wasm")
# Another place, depth, umask, time zone and locale than the first build's.
DEEPER = os.path.join("second", "made", "at", "another", "deeper", "path")
SECOND_UMASK = 0o077
SECOND_ZONE = "Pacific/Kiritimati"  # UTC+14
# Run as root, the second build is another user's.
SECOND_USER = "nobody"
DIFFOSCOPE_LINES = 40


def log(text):
    print(text, flush=True)


def second_user():
    """The user of the second build: SECOND_USER when run as root."""
    if os.geteuid() != 0:
        return None
    try:
        return pwd.getpwnam(SECOND_USER)
    except KeyError:
        return None


def as_second(user):
    """What the second build's processes start with: its umask and user."""
    def start():
        os.umask(SECOND_UMASK)
        if user:
            os.setgroups([])
            os.setgid(user.pw_gid)
            os.setuid(user.pw_uid)
    return start


def give(folder, user):
    for parent, folders, files in os.walk(folder):
        for name in [parent] + [os.path.join(parent, entry) for entry in folders + files]:
            os.lchown(name, user.pw_uid, user.pw_gid)


def packages(*args, env=None, user=None, second=False):
    subprocess.run([PACKAGES, *args], check=True, env=env,
                   preexec_fn=as_second(user) if second else None)


def clean(source):
    if not os.path.exists(os.path.join(source, ".git")):
        return True
    return not subprocess.run(["git", "-C", source, "status", "--porcelain"], check=True,
                              capture_output=True, text=True).stdout.strip()


def epoch_of(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("PORUKAMIN_SOURCE_DATE_EPOCH:"):
                return line.rstrip("\n").split("=", 1)[1]
    raise SystemExit(f"{build} is configured without cmake/Reproducible.cmake")


def second_source(source, scratch, first, from_archive):
    """The source folder of the second build: the first's source archive
    unpacked, or a copy of the tree's files."""
    place = os.path.join(scratch, DEEPER)
    os.makedirs(place)
    if from_archive:
        (archive,) = [name for name in os.listdir(first)
                      if name.endswith(".tar.gz") and not name.endswith("-web.tar.gz")]
        subprocess.run(["tar", "-xzf", os.path.join(first, archive), "-C", place], check=True)
        (top,) = os.listdir(place)
        return os.path.join(place, top)
    files = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                            "--exclude-standard"], check=True, capture_output=True).stdout
    copy = os.path.join(place, "porukamin")
    for name in filter(None, files.decode().split("\0")):
        if os.path.lexists(os.path.join(source, name)):
            os.makedirs(os.path.dirname(os.path.join(copy, name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(copy, name),
                         follow_symlinks=False)
    return copy


def second_environment(from_archive, epoch, home):
    env = dict(os.environ, TZ=SECOND_ZONE, LANGUAGE="", HOME=home)
    locale = "POSIX" if os.environ.get("LC_ALL", os.environ.get("LANG", "")) != "POSIX" \
        else "C.UTF-8"
    env.update(LC_ALL=locale, LANG=locale)
    if from_archive:
        # The time comes from the archive itself (packaging/source_date_epoch).
        env.pop("SOURCE_DATE_EPOCH", None)
    else:
        env["SOURCE_DATE_EPOCH"] = epoch
    return env


def compare(first, second):
    """The names of the files that differ; diffoscope's view of each."""
    names = sorted(set(os.listdir(first)) | set(os.listdir(second)))
    differing = []
    for name in names:
        a, b = os.path.join(first, name), os.path.join(second, name)
        if not (os.path.exists(a) and os.path.exists(b)):
            log(f"DIFFERS: {name} was made only by the {'first' if os.path.exists(a) else 'second'}"
                " build")
            differing.append(name)
            continue
        with open(a, "rb") as one, open(b, "rb") as other:
            if one.read() == other.read():
                log(f"same bytes: {name} ({os.path.getsize(a)} bytes)")
                continue
        differing.append(name)
        log(f"DIFFERS: {name}; diffoscope's first {DIFFOSCOPE_LINES} lines:")
        diffoscope = shutil.which("diffoscope")
        if not diffoscope:
            log("  (no diffoscope: Debian's package diffoscope shows where)")
            continue
        try:
            report = subprocess.run([diffoscope, "--no-progress", "--text", "-", a, b],
                                    capture_output=True, text=True, timeout=300).stdout
        except subprocess.TimeoutExpired as expired:
            report = (expired.stdout or b"").decode(errors="replace")
        for line in report.splitlines()[:DIFFOSCOPE_LINES]:
            log("  " + line)
    return differing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    parser.add_argument("--scratch", help="default: SOURCE/build/reproducible")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 1, 8))
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    scratch = os.path.abspath(args.scratch or os.path.join(source, "build", "reproducible"))
    builds = {preset: os.path.join(source, "build", preset) for preset in PRESETS}
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)

    epochs = {epoch_of(build) for build in builds.values()}
    if len(epochs) != 1:
        raise SystemExit(f"the first build folders were configured at other commits: {epochs}")
    epoch = epochs.pop()
    from_archive = clean(source)
    if from_archive and os.path.exists(os.path.join(source, ".git")):
        head = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"], check=True,
                              capture_output=True, text=True).stdout.strip()
        if head != epoch:
            raise SystemExit("the first build folders were configured before the last commit: "
                             "build them again")

    started = time.monotonic()
    first = os.path.join(scratch, "first")
    packages("make", *[f"--{preset}={build}" for preset, build in builds.items()], first)
    if from_archive:
        packages("source", source, first)
    packages("sums", first)
    log(f"first packages made from {os.path.join(source, 'build')} in "
        f"{time.monotonic() - started:.0f} s")

    started = time.monotonic()
    tree = second_source(source, scratch, first, from_archive)
    home = os.path.join(scratch, "second", "home")
    os.makedirs(home)
    user = second_user()
    if user:
        give(os.path.join(scratch, "second"), user)
    env = second_environment(from_archive, epoch, home)
    log(f"second build of {'the source archive' if from_archive else 'a copy of the tree'} "
        f"in {tree}: user {user.pw_name if user else 'the same'}, umask {SECOND_UMASK:03o}, "
        f"TZ={env['TZ']}, LC_ALL={env['LC_ALL']}")
    if from_archive:
        # The whole release, as a packager makes it from the archive.
        subprocess.run([os.path.join(tree, "tools", "release.sh"), "--jobs", str(args.jobs)],
                       cwd=tree, env=env, check=True, preexec_fn=as_second(user))
        second = os.path.join(tree, "dist")
    else:
        log("the tree has changes that are not committed: the source archive is not compared")
        second = os.path.join(scratch, "second", "packages")
        second_builds = os.path.join(tree, "build", "dist")
        packages("build", tree, second_builds, "--jobs", str(args.jobs), env=env, user=user,
                 second=True)
        packages("make", *[f"--{preset}={os.path.join(second_builds, preset)}"
                           for preset in PRESETS], second, env=env, user=user, second=True)
        packages("sums", second, env=env, user=user, second=True)
    log(f"second build and packages made in {time.monotonic() - started:.0f} s")

    differing = compare(first, second)
    if differing:
        log(f"FAILED: {len(differing)} of the packages differ: {', '.join(differing)} "
            f"(both sets are in {scratch})")
        return 1
    shutil.rmtree(scratch)
    log("the same bytes, both times")
    return 0


if __name__ == "__main__":
    sys.exit(main())
