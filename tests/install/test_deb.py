#!/usr/bin/env python3
"""The .deb as a packager and a player meet it: lintian's verdict, its
control fields and contents, and the game installed from it into a scratch
root, started the way the desktop starts it and through links of each kind,
then removed."""

import argparse
import glob
import os
import shutil
import subprocess
import tempfile

from installed import (check_icon_theme, check_relative_link, desktop_entry, log, need,
                       play_installed, require, run_test, tree)

PRIVATE = os.path.join("usr", "lib", "porukamin")
COMMAND = os.path.join("usr", "games", "porukamin")


def the_deb(folder):
    debs = glob.glob(os.path.join(folder, "*.deb"))
    require(len(debs) == 1, f"expected one .deb in {folder}, found {debs}")
    return debs[0]


def listing(deb):
    """The files and links the package owns, relative to the root."""
    rows = subprocess.run(["dpkg-deb", "--contents", deb], capture_output=True, text=True,
                          check=True).stdout.splitlines()
    owned = set()
    for row in rows:
        # mode owner size date time path [-> target]
        path = row.split(None, 5)[5].split(" -> ")[0]
        if not row.startswith("d"):
            owned.add(os.path.normpath(path))
    return owned


def field(deb, name):
    return subprocess.run(["dpkg-deb", "--field", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def unpack(deb, root):
    subprocess.run(["dpkg-deb", "--extract", deb, root], check=True)
    owned = listing(deb)
    found = tree(root)
    require(found == owned, f"unpacked {sorted(found ^ owned)} differently from the listing")
    return owned


def check_lintian(args):
    lintian = need("lintian")
    deb = the_deb(args.deb_dir)
    done = subprocess.run([lintian, "--fail-on", "error", "--display-info", deb],
                          capture_output=True, text=True)
    report = [line for line in done.stdout.splitlines() + done.stderr.splitlines()
              if line and "running with root privileges" not in line]
    for line in report:
        log(line)
    errors = [line for line in report if line.startswith("E:")]
    require(done.returncode == 0 and not errors, f"lintian found errors: {errors}")


def check_contents(args):
    deb = the_deb(args.deb_dir)
    require(field(deb, "Section") == "games", f"Section: {field(deb, 'Section')}")
    require(field(deb, "Maintainer"), "no Maintainer")
    description = field(deb, "Description").splitlines()
    require(len(description) > 1, f"no long description: {description}")
    depends = [d.strip().split()[0] for d in field(deb, "Depends").replace("|", ",").split(",")]
    log(f"Depends: {depends}")
    for wanted in ("fonts-ipafont-gothic", "libqt6widgets6", "libqt6svg6"):
        require(wanted in depends, f"{wanted} missing from Depends: {depends}")
    # The sound module is opened only at run time, but it is a file of the
    # package, so its SDL library must be among the dependencies too.
    require(any(d.startswith("libsdl2") for d in depends), f"no SDL library in {depends}")
    dev = [d for d in depends if d.endswith("-dev")]
    require(not dev, f"development packages among the dependencies: {dev}")

    with tempfile.TemporaryDirectory() as root:
        unpack(deb, root)
        check_relative_link(os.path.join(root, COMMAND), os.path.join(root, PRIVATE, "porukamin"))
        share = os.path.join(root, "usr", "share")
        check_icon_theme(share)
        entries = glob.glob(os.path.join(share, "applications", "*.desktop"))
        require(desktop_entry(entries[0]).get("Exec") == "porukamin", "Exec is not porukamin")
        appstream = need("appstreamcli")
        done = subprocess.run([appstream, "validate-tree", "--no-net", "--pedantic", root],
                              capture_output=True, text=True)
        log(done.stdout.strip())
        require(done.returncode == 0, "appstreamcli validate-tree found faults")
        man = os.path.join(share, "man", "man6", "porukamin.6.gz")
        with open(man, "rb") as page:
            require(page.read(2) == b"\x1f\x8b", f"{man} is not gzip-compressed")


def make_link(kind, root, links):
    """The command to start: the package's own command, looked up in PATH,
    or a link of the given kind to the installed program."""
    program = os.path.join(root, PRIVATE, "porukamin")
    folder = os.path.join(links, kind)
    os.makedirs(folder)
    link = os.path.join(folder, "porukamin")
    if kind == "relative":
        os.symlink(os.path.relpath(program, folder), link)
    elif kind == "absolute":
        os.symlink(program, link)
    elif kind == "chain":
        # Two links: this one to the package's command, itself a link.
        os.symlink(os.path.join(root, COMMAND), link)
        require(os.path.islink(os.readlink(link)), "the chain has one link only")
    return link


def check_play(args):
    deb = the_deb(args.deb_dir)
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.join(scratch, "root")
        owned = unpack(deb, root)
        share = os.path.join(root, "usr", "share")
        folder = os.path.join(root, PRIVATE)
        if args.start == "command":
            play_installed(args, "porukamin", folder, share,
                           path=os.path.dirname(os.path.join(root, COMMAND)), name="command")
        else:
            link = make_link(args.start, root, os.path.join(scratch, "links"))
            play_installed(args, link, folder, share, name=f"{args.start}-link")
        left = tree(root)
        require(left == owned, f"the play left files the package does not own: "
                f"{sorted(left - owned)}")
        # Removing the package's files leaves nothing behind.
        for path in owned:
            os.unlink(os.path.join(root, path))
        for folder_path, _, _ in sorted(os.walk(root), key=lambda w: -w[0].count(os.sep)):
            if folder_path != root and not os.listdir(folder_path):
                os.rmdir(folder_path)
        require(not os.listdir(root), f"left after removal: {os.listdir(root)}")


CHECKS = {"lintian": check_lintian, "contents": check_contents, "play": check_play}


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--deb-dir", required=True)
    parser.add_argument("--check", required=True, choices=sorted(CHECKS))
    parser.add_argument("--start", default="command",
                        choices=["command", "relative", "absolute", "chain"])
    parser.add_argument("--xprobe")
    parser.add_argument("--artefacts", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.artefacts, ignore_errors=True)
    os.makedirs(args.artefacts)
    return args


if __name__ == "__main__":
    arguments_ = arguments()
    run_test(CHECKS[arguments_.check], arguments_)
