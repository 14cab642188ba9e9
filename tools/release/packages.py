#!/usr/bin/env python3
"""Builds ﾎﾟﾙｶﾐﾝ's packages and makes the files of a release from them:
the steps of tools/release.sh, shared with the test that makes them twice
and compares the bytes (tests/release/test_reproducible.py).

packages.py build SOURCE BUILDS
    configures and builds the release, mingw and wasm presets of the source
    folder SOURCE into BUILDS/<preset>, without tests or benchmarks: what
    the packages hold, nothing more.
packages.py make --release B --mingw B --wasm B OUT
    makes, from those three build folders, the .deb, the Windows .zip and
    installer and the site's archive in OUT.
packages.py sums OUT
    writes OUT/SHA256SUMS over the files in OUT.
packages.py source SOURCE OUT
    makes the source archive in OUT: the files of the commit checked out
    (git archive) or, in a source folder without .git, the files of the
    folder but build/ and dist/.

Every time stamp is SOURCE_DATE_EPOCH, read from the build folders (the
build records it, cmake/Reproducible.cmake) or, for the source archive, as
the build reads it: the environment's, the commit's, or the one the source
archive records.
"""

import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

PRESETS = ("release", "mingw", "wasm")
# Left out of a source archive made from a folder: what a release writes.
NOT_SOURCES = ("build", "dist")


def run(command, **kwargs):
    subprocess.run(command, check=True, **kwargs)


def record(source):
    with open(os.path.join(source, "src", "game", "version_record.json"),
              encoding="utf-8") as record_file:
        return json.load(record_file)


def version(source):
    fields = record(source)
    return f"{fields['Major']}.{fields['Minor']}.{fields['Revision']}"


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            key, _, value = line.rstrip("\n").partition("=")
            if key.split(":")[0] == name:
                return value
    raise SystemExit(f"{build} has no {name}: configure it again")


def source_date_epoch(source):
    """The time of the sources, as the build reads it (cmake/Reproducible.cmake)."""
    if "SOURCE_DATE_EPOCH" in os.environ:
        epoch = os.environ["SOURCE_DATE_EPOCH"]
    elif os.path.exists(os.path.join(source, ".git")):
        epoch = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"], check=True,
                               capture_output=True, text=True).stdout.strip()
    else:
        with open(os.path.join(source, "packaging", "source_date_epoch"),
                  encoding="utf-8") as recorded:
            epoch = recorded.readline().strip()
    if not epoch.isdigit():
        raise SystemExit(f"no time of the sources in {source}: SOURCE_DATE_EPOCH is '{epoch}'")
    return epoch


def build(source, builds, jobs):
    """The three presets, packages only, into BUILDS/<preset>."""
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    for preset in PRESETS:
        folder = os.path.join(builds, preset)
        run(["cmake", "--preset", preset, "-B", folder, "-DPORUKAMIN_TESTS=OFF",
             "-DPORUKAMIN_BENCH=OFF"], cwd=source, env=env, stdout=subprocess.DEVNULL)
        run(["cmake", "--build", folder, "-j", str(jobs)], cwd=source, env=env,
            stdout=subprocess.DEVNULL)


def cpack(build_folder, scratch, *generators):
    """Runs cpack with the build's own configuration into a fresh folder."""
    shutil.rmtree(scratch, ignore_errors=True)
    command = ["cpack", "--config", os.path.join(build_folder, "CPackConfig.cmake"),
               "-B", scratch]
    for generator in generators:
        command += ["-G", generator]
    # CPack writes the modes of the .deb's members by the umask.
    run(command, stdout=subprocess.DEVNULL, preexec_fn=lambda: os.umask(0o022))


def rezip(made, out, epoch):
    """CPack's .zip written again with the same entries in order, each of
    them stamped with EPOCH and read-only to all but the owner, and nothing
    else: CPack's (libarchive's) holds the packager's user and group ids and
    times in the packager's time zone."""
    stamp = time.gmtime(int(epoch))[:6]
    with zipfile.ZipFile(made) as original, \
            zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as copy:
        for entry in sorted(original.infolist(), key=lambda entry: entry.filename):
            fixed = zipfile.ZipInfo(entry.filename, date_time=stamp)
            fixed.create_system = 3  # Unix, whose modes follow
            mode = 0o755 if entry.is_dir() or entry.external_attr >> 16 & 0o111 else 0o644
            kind = 0o040000 if entry.is_dir() else 0o100000
            fixed.external_attr = (kind | mode) << 16 | (0x10 if entry.is_dir() else 0)
            fixed.compress_type = zipfile.ZIP_STORED if entry.is_dir() else zipfile.ZIP_DEFLATED
            copy.writestr(fixed, original.read(entry))


def tar_gz(folder, top, out, epoch):
    """FOLDER as OUT (.tar.gz), its files under TOP/: sorted, owned by root,
    stamped with EPOCH, read-only to all but the owner, compressed without
    a name or time of its own."""
    parent, name = os.path.split(os.path.abspath(folder))
    tar = subprocess.Popen(
        ["tar", "--create", "--format=gnu", "--sort=name", "--owner=0", "--group=0",
         "--numeric-owner", f"--mtime=@{epoch}", "--mode=u=rwX,go=rX",
         "--exclude=__pycache__", f"--transform=s,^{name},{top},S",
         "-C", parent, name], stdout=subprocess.PIPE)
    with open(out, "wb") as archive:
        run(["gzip", "-9n"], stdin=tar.stdout, stdout=archive)
    if tar.wait() != 0:
        raise SystemExit(f"tar failed on {folder}")


def make(builds, out):
    os.makedirs(out, exist_ok=True)
    epochs = {cache_value(builds[preset], "PORUKAMIN_SOURCE_DATE_EPOCH") for preset in PRESETS}
    if len(epochs) != 1:
        raise SystemExit(f"the build folders were made at different times: {epochs}")
    epoch = epochs.pop()
    source = cache_value(builds["release"], "CMAKE_HOME_DIRECTORY")
    release_version = version(source)
    with tempfile.TemporaryDirectory(prefix="porukamin-packages-") as scratch:
        deb = os.path.join(scratch, "deb")
        cpack(builds["release"], deb, "DEB")
        windows = os.path.join(scratch, "windows")
        cpack(builds["mingw"], windows)
        made = glob.glob(os.path.join(deb, "*.deb")) + glob.glob(os.path.join(windows, "*.exe"))
        for path in made:
            shutil.copyfile(path, os.path.join(out, os.path.basename(path)))
        for path in glob.glob(os.path.join(windows, "*.zip")):
            rezip(path, os.path.join(out, os.path.basename(path)), epoch)
    tar_gz(os.path.join(builds["wasm"], "site"), "porukamin",
           os.path.join(out, f"porukamin-{release_version}-web.tar.gz"), epoch)


def source_archive(source, out):
    """The source archive: the commit's files (git archive, which writes the
    commit's time into packaging/source_date_epoch) or the folder's."""
    os.makedirs(out, exist_ok=True)
    epoch = source_date_epoch(source)
    top = f"porukamin-{version(source)}"
    target = os.path.join(out, f"{top}.tar.gz")
    with tempfile.TemporaryDirectory(prefix="porukamin-source-") as scratch:
        tree = os.path.join(scratch, top)
        os.makedirs(tree)
        if os.path.exists(os.path.join(source, ".git")):
            archive = subprocess.Popen(["git", "-C", source, "archive", "HEAD"],
                                       stdout=subprocess.PIPE)
            run(["tar", "-x", "-C", tree], stdin=archive.stdout)
            if archive.wait() != 0:
                raise SystemExit("git archive failed")
        else:
            shutil.copytree(source, tree, dirs_exist_ok=True, symlinks=True,
                            ignore=lambda folder, names: [
                                n for n in names if n == "__pycache__"
                                or (os.path.samefile(folder, source) and n in NOT_SOURCES)])
        tar_gz(tree, top, target, epoch)


def sums(out):
    names = sorted(name for name in os.listdir(out) if name != "SHA256SUMS")
    listing = subprocess.run(["sha256sum", "--", *names], cwd=out, check=True,
                             capture_output=True, text=True).stdout
    with open(os.path.join(out, "SHA256SUMS"), "w", encoding="utf-8") as sums_file:
        sums_file.write(listing)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    steps = parser.add_subparsers(dest="step", required=True)
    build_step = steps.add_parser("build")
    build_step.add_argument("source")
    build_step.add_argument("builds")
    build_step.add_argument("--jobs", type=int, default=min(os.cpu_count() or 1, 8))
    make_step = steps.add_parser("make")
    for preset in PRESETS:
        make_step.add_argument(f"--{preset}", required=True)
    make_step.add_argument("out")
    source_step = steps.add_parser("source")
    source_step.add_argument("source")
    source_step.add_argument("out")
    sums_step = steps.add_parser("sums")
    sums_step.add_argument("out")
    args = parser.parse_args()
    if args.step == "build":
        build(os.path.abspath(args.source), os.path.abspath(args.builds), args.jobs)
    elif args.step == "make":
        make({preset: os.path.abspath(getattr(args, preset)) for preset in PRESETS},
             os.path.abspath(args.out))
    elif args.step == "sums":
        sums(os.path.abspath(args.out))
    else:
        source_archive(os.path.abspath(args.source), os.path.abspath(args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
