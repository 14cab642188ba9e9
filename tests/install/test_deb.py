#!/usr/bin/env python3
"""The .deb as a packager and a player meet it: lintian's verdict, its
control fields and contents, and the game installed from it into a scratch
root, started through its menu entry, by its command and through links of
each kind, then removed."""

import glob
import os
import re
import subprocess
import tempfile

from installed import (MINIMAL_PATH, arguments, check_catalogs, check_desktop_entry,
                       check_icon_theme, check_relative_link, entry_command, log, need,
                       play_installed, require, run_test, tree)

COMMAND = os.path.join("usr", "games", "porukamin")
# Any of these faces draws the window's Japanese.
FONT_CHOICE = ["fonts-ipafont-gothic", "fonts-japanese-gothic", "fonts-noto-cjk"]
# What the package must not be told: built without a hardening feature, or
# calling ldconfig for a module that no other program links.
HARDENING_TAGS = ("hardening-no-bindnow", "hardening-no-fortify-functions", "hardening-no-pie",
                  "hardening-no-relro")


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
    # "X: package: tag [where]"
    tags = {line.split()[2] for line in report if re.match(r"[EWIP]: \S+: \S+", line)}
    unhardened = sorted(tags.intersection(HARDENING_TAGS))
    require(not unhardened, f"lintian: built without hardening: {unhardened}")
    ldconfig = sorted(tag for tag in tags if "ldconfig" in tag)
    require(not ldconfig, f"lintian: ldconfig tags: {ldconfig}")
    with tempfile.TemporaryDirectory() as control:
        subprocess.run(["dpkg-deb", "--control", deb, control], check=True)
        scripts = sorted(set(os.listdir(control)) & {"preinst", "postinst", "prerm", "postrm",
                                                    "triggers"})
    require(not scripts, f"maintainer scripts in a package that needs none: {scripts}")


def check_contents(args):
    deb = the_deb(args.deb_dir)
    require(field(deb, "Section") == "games", f"Section: {field(deb, 'Section')}")
    require(field(deb, "Maintainer"), "no Maintainer")
    description = field(deb, "Description").splitlines()
    require(len(description) > 1, f"no long description: {description}")
    groups = [[choice.strip().split()[0] for choice in group.split("|")]
              for group in field(deb, "Depends").split(",")]
    log(f"Depends: {groups}")
    require(FONT_CHOICE in groups, f"no dependency {' | '.join(FONT_CHOICE)} in {groups}")
    depends = [choice for group in groups for choice in group]
    for wanted in ("libqt6widgets6", "libqt6svg6"):
        require(wanted in depends, f"{wanted} missing from Depends: {depends}")
    # The sound module is opened only at run time, but it is a file of the
    # package, so its SDL library must be among the dependencies too.
    require(any(d.startswith("libsdl2") for d in depends), f"no SDL library in {depends}")
    dev = [d for d in depends if d.endswith("-dev")]
    require(not dev, f"development packages among the dependencies: {dev}")

    with tempfile.TemporaryDirectory() as root:
        unpack(deb, root)
        check_relative_link(os.path.join(root, COMMAND),
                            os.path.join(root, private(args), "porukamin"))
        share = os.path.join(root, "usr", "share")
        check_icon_theme(share)
        check_catalogs(share)
        entries = glob.glob(os.path.join(share, "applications", "*.desktop"))
        require(len(entries) == 1, f"desktop entries: {entries}")
        check_desktop_entry(entries[0], "/" + COMMAND)
        appstream = need("appstreamcli")
        done = subprocess.run([appstream, "validate-tree", "--no-net", "--pedantic", root],
                              capture_output=True, text=True)
        log(done.stdout.strip())
        require(done.returncode == 0, "appstreamcli validate-tree found faults")
        man = os.path.join(share, "man", "man6", "porukamin.6.gz")
        with open(man, "rb") as page:
            require(page.read(2) == b"\x1f\x8b", f"{man} is not gzip-compressed")


def private(args):
    return os.path.join("usr", args.private_dir)


def make_link(kind, root, links, private_dir):
    """A link of the given kind to the installed program."""
    program = os.path.join(root, private_dir, "porukamin")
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
        folder = os.path.join(root, private(args))
        if args.start == "entry":
            # As the desktop starts it, with a PATH that lacks /usr/games.
            command = entry_command(share, root)
            require(command == os.path.join(root, COMMAND),
                    f"the entry starts {command}, not the package's command")
            play_installed(args, command, folder, share, name="entry", search_path=MINIMAL_PATH)
        elif args.start == "command":
            play_installed(args, "porukamin", folder, share,
                           path=os.path.dirname(os.path.join(root, COMMAND)),
                           name=f"command-{args.language}", language=args.language)
        else:
            link = make_link(args.start, root, os.path.join(scratch, "links"), private(args))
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


def options(parser):
    parser.add_argument("--deb-dir", required=True)
    parser.add_argument("--check", required=True, choices=sorted(CHECKS))
    parser.add_argument("--start", default="command",
                        choices=["entry", "command", "relative", "absolute", "chain"])
    parser.add_argument("--language", default="ja", help="the player's session language")
    parser.add_argument("--private-dir", required=True,
                        help="the program's folder, relative to the prefix")
    parser.add_argument("--xprobe", help="the X probe, for --check play")


if __name__ == "__main__":
    args = arguments(options, needs=())
    run_test(CHECKS[args.check], args)
