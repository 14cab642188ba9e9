#!/usr/bin/env python3
"""The desktop entry and the AppStream metainfo, as the validators of the
desktop see them: desktop-file-validate with nothing to say, appstreamcli
with no error or warning; and the names that tie them to each other and to
the window agree."""

import argparse
import os
import re
import subprocess

from installed import desktop_entry, log, need, require, run_test


def body(args):
    validate = need("desktop-file-validate")
    appstream = need("appstreamcli")
    app_id = os.path.basename(args.desktop)[:-len(".desktop")]

    done = subprocess.run([validate, args.desktop], capture_output=True, text=True)
    said = (done.stdout + done.stderr).strip()
    require(done.returncode == 0 and not said, f"desktop-file-validate: {said}")
    entry = desktop_entry(args.desktop)
    for key, wanted in {"Type": "Application", "Name": "ﾎﾟﾙｶﾐﾝ", "Exec": "porukamin",
                        "Icon": app_id, "StartupWMClass": "porukamin"}.items():
        require(entry.get(key) == wanted, f"{key}={entry.get(key)}, expected {wanted}")
    categories = entry.get("Categories", "").split(";")
    require("Game" in categories and "CardGame" in categories, f"Categories: {categories}")
    require(entry.get("Comment") and entry.get("Comment[ja]"), "no English and Japanese comment")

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
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--metainfo", required=True)
    parser.add_argument("--version", required=True)
    return parser.parse_args()


if __name__ == "__main__":
    run_test(body, arguments())
