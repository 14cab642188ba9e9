#!/usr/bin/env python3
"""The Windows packages as a player meets them, under Wine, each in a fresh
prefix of its own:

  install   the installer, which asks for no administrator: shown, it
            speaks Japanese (its window's title) to a Japanese user; run
            silently; the installed files, the Start-menu shortcut and the
            entry of the installed programs; the game started from where it
            was installed; the uninstaller, shown in Japanese too, then found
            through that entry and run silently; then nothing of the game
            left in the prefix, in files or in the registry.
  install-english  the same for an English user: the installer, the
            uninstaller, the shortcut, the entry and the game in English.
  portable  the .zip's contents, unpacked into a folder with a Japanese name
            and started there from another current folder.

Each game plays its first deal, and the cues it plays must be the files
beside it, not silence."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

import pefile

from shell_link import ShellLink
from wine_session import Failure, Game, WineSession, log, require

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "e2e"))
import catalogs  # noqa: E402

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Porukamin"
PROGRAM = "porukamin.exe"
CUES = [f"k0{n}.wav" for n in range(5)]
PROGRAM_FOLDER = {PROGRAM, *CUES, "README.txt", "LICENSE.txt"}
# Every NSIS uninstaller runs from a copy of itself in the temporary folder,
# which no process of the user's can remove while it runs: the one thing it
# leaves (and the temporary folder's own to clean).
UNINSTALLER_COPY = re.compile(r"^users/[^/]+/Temp/~nsu[^/]*\.tmp(/Un(_[A-Z])?\.exe)?$")
# Wine's own settings and state, which Wine rewrites as programs run (its
# sound driver's, once the game plays a cue; the desktop's parameters).
WINE_OWN_KEYS = ("[HKEY_CURRENT_USER\\Software\\Wine\\", "[HKEY_CURRENT_USER\\Software\\Wine]")


def parse_reg(text):
    """{key: {value name: value}} of a `reg export`; values as written
    (strings unquoted and unescaped, dwords as ints)."""
    keys, current = {}, None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = keys.setdefault(line[1:-1], {})
        elif current is not None and line.startswith('"'):
            match = re.match(r'^"((?:[^"\\]|\\.)*)"=(.*)$', line)
            if not match:
                continue
            name, value = match.group(1), match.group(2)
            if value.startswith('"'):
                value = re.sub(r"\\(.)", r"\1", value[1:-1])
            elif value.startswith("dword:"):
                value = int(value[6:], 16)
            current[re.sub(r"\\(.)", r"\1", name)] = value
    return keys


def registry_sections(text):
    """The export cut into its keys, each with its values, minus Wine's own."""
    sections, current = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            current = None if line.startswith(WINE_OWN_KEYS) else line
            if current:
                sections[current] = []
        elif current and line.strip():
            sections[current].append(line)
    return sections


def requested_level(executable):
    """The execution level an executable's manifest asks Windows for."""
    pe = pefile.PE(executable)
    manifest_type = pefile.RESOURCE_TYPE["RT_MANIFEST"]
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != manifest_type:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                text = pe.get_data(data.OffsetToData, data.Size).decode("utf-8", "replace")
                match = re.search(r'requestedExecutionLevel\s+level="([^"]+)"', text)
                if match:
                    return match.group(1)
    return None


def check_program_folder(folder, zip_program):
    present = set(os.listdir(folder))
    require(present == PROGRAM_FOLDER | {"uninstall.exe"},
            f"installed files: {sorted(present)}")
    with open(os.path.join(folder, PROGRAM), "rb") as installed:
        require(installed.read() == zip_program, "the installed program is not the packaged one")


def check_shortcut(session, folder_windows):
    menu = os.path.join(session.user_folder(), "AppData", "Roaming", "Microsoft", "Windows",
                        "Start Menu", "Programs")
    links = [n for n in os.listdir(menu) if n.endswith(".lnk")]
    require(links == [f"{session.title}.lnk"],
            f"the Start menu holds the links {links}, not {session.title}.lnk alone")
    link_path = os.path.join(menu, f"{session.title}.lnk")
    require(os.path.isfile(link_path), f"no Start-menu entry; the menu has {os.listdir(menu)}")
    with open(link_path, "rb") as link_file:
        link = ShellLink(link_file.read())
    program = folder_windows + "\\" + PROGRAM
    names = program.split("\\")[1:]
    require(link.target_names_in(names), f"the shortcut's target is not {program}")
    require(link.strings.get("working_dir") == folder_windows,
            f"the shortcut starts in {link.strings.get('working_dir')!r}")
    require(link.strings.get("icon_location") == program,
            f"the shortcut's icon is {link.strings.get('icon_location')!r}")
    log(f"Start menu: {session.title}.lnk -> {program}")


def check_uninstall_entry(session, folder, folder_windows, record):
    require(session.wine("reg", "query", UNINSTALL_KEY, check=False).returncode == 0,
            f"reg query finds no {UNINSTALL_KEY}")
    keys = parse_reg(session.export(UNINSTALL_KEY))
    entry = keys.get(UNINSTALL_KEY.replace("HKCU", "HKEY_CURRENT_USER"), {})
    uninstaller = f'"{folder_windows}\\uninstall.exe"'
    expected = {
        "DisplayName": session.title,
        "DisplayVersion": record["ProductVersion"],
        "VersionMajor": record["Major"],
        "VersionMinor": record["Minor"],
        "DisplayIcon": f"{folder_windows}\\{PROGRAM},0",
        "InstallLocation": folder_windows,
        "UninstallString": uninstaller,
        "QuietUninstallString": uninstaller + " /S",
        "NoModify": 1,
        "NoRepair": 1,
    }
    wrong = {name: (entry.get(name), value) for name, value in expected.items()
             if entry.get(name) != value}
    require(not wrong, f"the entry's values (found, expected): {wrong}")
    require(entry.get("Publisher"), "the entry names no publisher")
    total = sum(os.path.getsize(os.path.join(folder, name)) for name in os.listdir(folder))
    size = entry.get("EstimatedSize")
    require(isinstance(size, int) and abs(size - total / 1024) <= len(os.listdir(folder)),
            f"EstimatedSize {size} KiB for {total} bytes")
    log(f"installed programs: {entry['DisplayName']} {entry['DisplayVersion']}, {size} KiB")
    return entry


def play_first_deal(session, program, cwd):
    """Starts the game, checks its first trace lines and its first deal (the
    cards dealt face up, then the first message), and closes it."""
    game = Game(session, program, cwd)
    try:
        first = game.wait_for(r".", timeout=90)
        log(f"first trace line: {first}")
        game.start_series()
        # The places are first cleared to the back; the deal comes with the
        # first cue.
        game.wait_for(r"^cue ")
        dealt = [game.wait_for(rf"^Pic{n} P\d+$") for n in (1, 2, 3)]
        message = game.wait_for(r"^message ")
        log(f"first deal: {', '.join(dealt)}; then {message}")
        # The program says nothing of its files; what it hands PlaySound
        # tells: the cue's bytes, read from beside it, or a stop (silence)
        # where the file was not found.
        played = game.cues_played()
        require(played, "Wine's winmm trace shows no PlaySound for the cues")
        silent = [cue for cue, found in played if not found]
        require(not silent, f"cues played as silence (file not found?): {silent}")
        log(f"cues played from their files: {len(played)}")
    finally:
        status = game.close()
    require(status == 0, f"the game ended with status {status}")


def shown_title(session, command, name):
    """Starts command (under wine) on the session's display, and the title
    of the window it shows that starts with name, as the window manager
    reads it (_NET_WM_NAME); then ends every program of the prefix, and
    takes away the temporary files (NSIS's plug-in folder) that the ended
    program had no chance to remove."""
    temp = os.path.join(session.user_folder(), "Temp")
    temp_before = set(os.listdir(temp)) if os.path.isdir(temp) else set()
    process = subprocess.Popen(["wine", *command], env=session.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + name],
                                   env=session.env, capture_output=True, text=True).stdout.split()
            if found:
                break
            require(time.monotonic() < deadline, f"{command} showed no window named {name}...")
            time.sleep(0.2)
        shown = subprocess.run(["xprop", "-id", found[0], "_NET_WM_NAME"], env=session.env,
                               capture_output=True, text=True).stdout
        match = re.search(r'= "(.*)"$', shown.strip())
        require(match, f"the window of {command} has no _NET_WM_NAME: {shown!r}")
        return match.group(1)
    finally:
        session.run(["wineserver", "-k"], check=False, timeout=60)
        process.wait(timeout=60)
        session.settle()
        for left in set(os.listdir(temp)) - temp_before if os.path.isdir(temp) else ():
            shutil.rmtree(os.path.join(temp, left), ignore_errors=True)


# NSIS's titles of the installer and the uninstaller, by language.
CAPTIONS = {"ja": ("{} セットアップ", "{} アンインストール"), "en": ("{} Setup", "{} Uninstall")}


def check_speaks(session, command, name, wanted):
    """The window's title is NSIS's one in the user's language, whole: no
    other language, no stray space (of a page's empty subtitle) at its end."""
    title = shown_title(session, command, name)
    log(f"{command[-1]} shows {title!r}")
    require(title == wanted, f"{command[-1]} is titled {title!r}, not {wanted!r}")


def test_install(args, session, record):
    with zipfile.ZipFile(args.zip) as archive:
        zip_program = next(archive.read(n) for n in archive.namelist()
                           if n.endswith("/" + PROGRAM))
    # No administrator: Windows starts the installer with the player's rights,
    # without asking (Wine, whose programs may write anywhere, would not tell).
    level = requested_level(args.installer)
    require(level == "asInvoker", f"the installer asks to run {level!r}, not as invoked")
    session.boot()
    session.start_display()
    name = session.title
    setup, uninstall = CAPTIONS[session.language]
    check_speaks(session, [args.installer], name, setup.format(name))
    files_before = session.files()
    registry_before = registry_sections(session.export("HKCU"))

    session.wine(args.installer, "/S", timeout=120)
    session.settle()
    # A folder of the program's name in the user's language.
    folder = os.path.join(session.user_folder(), "AppData", "Local", "Programs", session.title)
    require(os.path.isdir(folder), f"nothing installed in {folder}")
    folder_windows = session.windows_path(folder)
    check_program_folder(folder, zip_program)
    check_shortcut(session, folder_windows)
    entry = check_uninstall_entry(session, folder, folder_windows, record)
    check_speaks(session, [os.path.join(folder, "uninstall.exe")], name, uninstall.format(name))

    play_first_deal(session, os.path.join(folder, PROGRAM), cwd=session.scratch)

    # The uninstaller as the installed programs list starts it, silently.
    quiet = entry["QuietUninstallString"]
    match = re.fullmatch(r'"([^"]+)" (.*)', quiet)
    require(match, f"QuietUninstallString {quiet!r}")
    session.wine(match.group(1), *match.group(2).split(), timeout=120)
    session.settle()

    files_after = session.files()
    left = sorted(p for p in files_after - files_before if not UNINSTALLER_COPY.match(p))
    gone = sorted(files_before - files_after)
    require(not left, "left in the prefix: " + ", ".join(left))
    require(not gone, "gone from the prefix: " + ", ".join(gone))
    registry_after = registry_sections(session.export("HKCU"))
    changed = sorted(k for k in registry_before.keys() | registry_after.keys()
                     if registry_before.get(k) != registry_after.get(k))
    require(not changed, "HKCU keys changed by installing and removing: " + ", ".join(changed))
    with open(os.path.join(session.prefix, "system.reg"), encoding="utf-8",
              errors="replace") as machine:
        require("porukamin" not in machine.read().lower(), "HKLM names the game")
    log("uninstalled: no file, folder or key of the game left")


def test_portable(args, session, record):
    with zipfile.ZipFile(args.zip) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
    tops = {n.split("/")[0] for n in names}
    require(len(tops) == 1, f"the .zip has {sorted(tops)} at its top, not one folder")
    top = tops.pop()
    require({n.split("/", 1)[1] for n in names} == PROGRAM_FOLDER,
            f"the .zip holds {sorted(names)}")

    session.boot()
    # A folder of the player's, with Japanese characters and a space.
    unpacked = os.path.join(session.user_folder(), "Desktop", "ﾎﾟﾙｶﾐﾝ 遊び場")
    os.makedirs(unpacked)
    with zipfile.ZipFile(args.zip) as archive:
        archive.extractall(unpacked)
    session.start_display()
    # Started from another current folder: the cues are looked up beside
    # the program, not where it is started.
    play_first_deal(session, os.path.join(unpacked, top, PROGRAM), cwd=session.scratch)
    log(f"played from {session.windows_path(os.path.join(unpacked, top))}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("which", choices=["install", "install-english", "portable"])
    parser.add_argument("--zip", required=True)
    parser.add_argument("--installer", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--scratch", required=True)
    args = parser.parse_args()
    with open(args.record, encoding="utf-8") as record_file:
        record = json.load(record_file)
    for package in (args.zip, args.installer):
        if not os.path.isfile(package):
            print(f"FAIL: no package {package}", file=sys.stderr)
            return 1
    language = "en" if args.which == "install-english" else "ja"
    title = record["FileDescription"] if language == "ja" else \
        catalogs.texts(language)["program-name"]
    session = WineSession(args.scratch, language, title)
    passed = False
    try:
        test = test_portable if args.which == "portable" else test_install
        test(args, session, record)
        passed = True
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
    finally:
        # A failed test's prefix stays for a look.
        session.close(keep=not passed)
        if not passed:
            print(f"the prefix stays in {session.prefix}", file=sys.stderr)
    if passed:
        print("PASS")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
