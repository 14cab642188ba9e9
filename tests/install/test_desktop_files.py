#!/usr/bin/env python3
"""The desktop entry and the AppStream metainfo, as the validators of the
desktop see them: desktop-file-validate with nothing to say, appstreamcli
with no error or warning; and the names that tie them to each other and to
the window agree. The entry is the one an install writes: for cmake
--install under prefixes plain and odd (spaces and Japanese, which the
Exec line must quote), and for the .deb, each starting its own command by
its full path."""

import argparse
import os
import re
import subprocess
import tempfile

from installed import check_desktop_entry, desktop_entry, log, need, require, run_test

# (install component, prefix, the command its entry must start)
ENTRIES = (
    ("command", "/usr/local", "/usr/local/bin/porukamin"),
    ("command", "/opt/ﾎﾟﾙｶﾐﾝ の 遊び場", "/opt/ﾎﾟﾙｶﾐﾝ の 遊び場/bin/porukamin"),
    ("debian_command", "/usr", "/usr/games/porukamin"),
)


def installed_entry(args, component, prefix, destdir):
    done = subprocess.run([args.cmake, "--install", args.build_dir, "--component", component,
                           "--prefix", prefix], env=dict(os.environ, DESTDIR=destdir),
                          capture_output=True, text=True)
    require(done.returncode == 0, f"installing {component}: {done.stderr.strip()}")
    folder = os.path.join(destdir, prefix.lstrip("/"), "share", "applications")
    entries = os.listdir(folder)
    require(len(entries) == 1, f"{component} installs the entries {entries}")
    return os.path.join(folder, entries[0])


def check_entry(path, app_id):
    entry = desktop_entry(path)
    require(os.path.basename(path) == app_id + ".desktop", f"the entry is named {path}")
    for key, wanted in {"Type": "Application", "Name": "ﾎﾟﾙｶﾐﾝ", "Icon": app_id,
                        "StartupWMClass": "porukamin"}.items():
        require(entry.get(key) == wanted, f"{key}={entry.get(key)}, expected {wanted}")
    categories = entry.get("Categories", "").split(";")
    require("Game" in categories and "CardGame" in categories, f"Categories: {categories}")
    require(entry.get("Comment") and entry.get("Comment[ja]"), "no English and Japanese comment")


def body(args):
    appstream = need("appstreamcli")
    app_id = os.path.basename(args.metainfo)[:-len(".metainfo.xml")]

    for component, prefix, command in ENTRIES:
        with tempfile.TemporaryDirectory() as destdir:
            path = installed_entry(args, component, prefix, destdir)
            check_entry(path, app_id)
            check_desktop_entry(path, command)
            log(f"{component} under {prefix}: Exec={desktop_entry(path)['Exec']}")

    done = subprocess.run([appstream, "validate", "--no-net", "--pedantic", args.metainfo],
                          capture_output=True, text=True)
    log(done.stdout.strip())
    require(done.returncode == 0, "appstreamcli validate failed")
    with open(args.metainfo, encoding="utf-8") as metainfo:
        text = metainfo.read()
    require(f"<id>{app_id}</id>" in text, f"the metainfo's id is not {app_id}")
    require(f'<launchable type="desktop-id">{app_id}.desktop</launchable>' in text,
            "the metainfo does not launch the desktop entry")
    require(re.search(r'<release version="%s"' % re.escape(args.version), text),
            f"no release {args.version} in the metainfo")


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--metainfo", required=True)
    parser.add_argument("--version", required=True)
    return parser.parse_args()


if __name__ == "__main__":
    run_test(body, arguments())
