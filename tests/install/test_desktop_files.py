#!/usr/bin/env python3
"""The desktop entry and the AppStream metainfo, as the validators of the
desktop see them: desktop-file-validate with nothing to say, appstreamcli
with no error or warning; and the names that tie them to each other and to
the window agree. The entry is the one an install writes: for cmake
--install under prefixes plain and odd (spaces and Japanese, which the
Exec line must quote), and for the .deb, each starting its own command by
its full path. Both speak English by default and Japanese in their [ja] /
xml:lang="ja" forms."""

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
    for key, wanted in {"Type": "Application", "Name": "Porukamin", "Name[ja]": "ﾎﾟﾙｶﾐﾝ",
                        "Icon": app_id, "StartupWMClass": "porukamin"}.items():
        require(entry.get(key) == wanted, f"{key}={entry.get(key)}, expected {wanted}")
    categories = entry.get("Categories", "").split(";")
    require("Game" in categories and "CardGame" in categories, f"Categories: {categories}")
    for key in ("GenericName", "Comment", "Keywords"):
        english, japanese = entry.get(key, ""), entry.get(f"{key}[ja]", "")
        require(english and not has_japanese(english), f"{key}={english!r} is not English")
        require(has_japanese(japanese), f"{key}[ja]={japanese!r} is not Japanese")


def has_japanese(text):
    """Whether text holds kana, kanji or a full-width or half-width form."""
    return any(ord(c) >= 0x3000 for c in text)


def check_metainfo_languages(text):
    """The name, the summary and each paragraph in English, each with its
    Japanese form beside it."""
    for element in ("name", "summary", "p", "caption"):
        english = re.findall(rf"<{element}>(.*?)</{element}>", text, re.S)
        japanese = re.findall(rf'<{element} xml:lang="ja">(.*?)</{element}>', text, re.S)
        require(english and len(english) == len(japanese),
                f"{len(english)} English and {len(japanese)} Japanese <{element}>")
        require(not any(has_japanese(e) for e in english), f"Japanese in an English <{element}>")
        require(all(has_japanese(j) for j in japanese), f"a Japanese <{element}> is not Japanese")
    require(re.search(r"<name>Porukamin</name>", text) and
            re.search(r'<name xml:lang="ja">ﾎﾟﾙｶﾐﾝ</name>', text), "the metainfo's names")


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
    check_metainfo_languages(text)


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--metainfo", required=True)
    parser.add_argument("--version", required=True)
    return parser.parse_args()


if __name__ == "__main__":
    run_test(body, arguments())
