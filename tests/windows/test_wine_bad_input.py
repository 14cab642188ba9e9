#!/usr/bin/env python3
"""What a Windows player's folder may hold and how the program may be
started, none of which changes the game: one play (three cards, fast)
must leave the same trace as the rules give and the same texts on the
screen, with no window titled like the game's but the game and its own
boxes at any moment (an error box, say), and end with status 0.

  missing-cues     no cue file beside the program
  broken-cues      every cue file broken in its own way (empty, a text, a
                   RIFF header and nothing more, a wave whose sizes lie,
                   random bytes)
  no-cues          two files no cue can be in the place of k00.wav and k01.wav:
                   PCM at 1 Hz, an MP3 whose Xing header claims 0x7fffffff
                   frames
  other-folder     started from another folder, which holds cue files of
                   the same names, all broken
  japanese-folder  the program's folder named ﾎﾟﾙｶﾐﾝ の 遊び場
  start-folder     started by the shell as a link starts it (start /d with
                   another working folder): the shell gives the program no
                   standard error, so this play is read from the screen
                   alone"""

import os
import random
import struct

from harness import log, require
from no_cue_files import endless_mp3_cue, one_hertz_cue
from play_model import MEMORISE_TEXT, PLAY_OVER_TEXT, check_play
from screen import MENU_SPEED, MENU_START
from wine_game import CUES, STARTED_HERE, arguments, game, run

FIND = "スゴイ！一発・発見！"
LATER_FIND = "発見です。"
MISS = "ハズレ！"
TOO_MANY = "ちょっと…かかりすぎ！"


def broken_cues(folder):
    """Five broken wave files of the cues' names in folder."""
    riff_only = b"RIFF" + struct.pack("<I", 4) + b"WAVE"
    lying = (b"RIFF" + struct.pack("<I", 1 << 30) + b"WAVEfmt " + struct.pack("<I", 16)
             + struct.pack("<HHIIHH", 1, 1, 48000, 96000, 2, 16) + b"data"
             + struct.pack("<I", 1 << 30) + b"\0" * 64)
    contents = [b"", "これは音ではありません\r\n".encode("utf-8"), riff_only, lying,
                random.Random(7).randbytes(4096)]
    for name, content in zip(CUES, contents):
        with open(os.path.join(folder, name), "wb") as cue:
            cue.write(content)


def no_cues(folder):
    """The two files no cue can be, in the place of the first two cues."""
    for name, content in zip(CUES, [one_hertz_cue(), endless_mp3_cue()]):
        with open(os.path.join(folder, name), "wb") as cue:
            cue.write(content)


def remove_cues(folder):
    for name in CUES:
        os.unlink(os.path.join(folder, name))


CASES = {
    # case: (program folder name, how its folder changes, working folder's decoys)
    "missing-cues": ("game", remove_cues, False),
    "broken-cues": ("game", broken_cues, False),
    "no-cues": ("game", no_cues, False),
    "other-folder": ("game", None, True),
    "japanese-folder": ("ﾎﾟﾙｶﾐﾝ の 遊び場", None, True),
    "start-folder": ("game", None, True),
}


class OnlyOurWindows:
    """Watches every snapshot for windows titled like the game's besides the
    game and the boxes it owns."""

    def __init__(self, probe):
        self.probe = probe
        take = probe.snapshot

        def watched():
            snapshot = take()
            game = snapshot.game()
            strays = [w for w in snapshot.windows()
                      if game and w["hwnd"] != game.hwnd and w["owner"] != game.hwnd]
            require(not strays, f"a window besides the game's: {strays}")
            return snapshot

        probe.snapshot = watched


def play_by_trace(g):
    """One play with a find at the first click, checked line for line."""
    player = g.player()
    player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")
    start = player.start()
    place, prompt = player.to_prompt(start)
    player.find_at_first_click(place, prompt)
    end = g.program.wait_line("message " + PLAY_OVER_TEXT, prompt, timeout=15)
    player.answer_box()
    g.program.wait_line("pause 900", end, timeout=5)
    check_play(g.program.lines(), start, 1, 3, "fast", 0, [place], faces="numbers")
    return player


def wait_box(g, text):
    box = g.probe.wait(lambda s: (s.boxes() or [None])[0], f"the box {text!r}", timeout=30)
    box.check(text)
    return box


def answer(g, box):
    g.hands.keys(box.id, "Return")
    g.probe.wait(lambda s: all(b.hwnd != box.hwnd for b in s.boxes()), "the box closed")


def play_by_screen(g):
    """One play read from the screen alone: the faces of the deal by the
    places' names, the target by its name, guesses left to right until the
    find, each box's text exact, the counters."""
    window = g.player().window
    window.click_menu(MENU_SPEED)
    item = g.probe.wait(lambda s: s.game().menu()[MENU_SPEED]["items"][2]["rect"], "早い")
    g.hands.click_at((item[0] + item[2]) // 2, (item[1] + item[3]) // 2)
    answer(g, wait_box(g, "「早い」に変更しました。"))
    window.click_menu(MENU_START)
    box = wait_box(g, MEMORISE_TEXT)
    view = g.probe.snapshot().game()
    faces = [view.place_text(k) for k in range(1, 4)]
    require(len(set(faces)) == 3 and all(f.startswith(f"場所 {k}：数字のカード ")
                                         for k, f in enumerate(faces, start=1)),
            f"the deal shows {faces}")
    answer(g, box)
    view = g.probe.wait(lambda s: s.game() if s.game().visible("kGuessPrompt") else None,
                        "the prompt", timeout=30)
    target = view.place_text(0)
    require(target.startswith("探すカード：数字のカード "), f"the target place shows {target!r}")
    value = target.rsplit(" ", 1)[1]
    for k in range(1, 4):
        require(view.place_text(k) == f"場所 {k}：カードの裏", f"Pic{k} shows {view.place_text(k)!r}")
    for k in range(1, 4):
        window.click_place(k)
        box = g.probe.wait(lambda s: (s.boxes() or [None])[0], "the answer to a guess")
        shown = g.probe.snapshot().game().place_text(k)
        found = shown == f"場所 {k}：数字のカード {value}"
        box.check(MISS if not found else FIND if k == 1 else LATER_FIND)
        answer(g, box)
        if found:
            break
    if k == 3:
        answer(g, wait_box(g, TOO_MANY))
    answer(g, wait_box(g, PLAY_OVER_TEXT))
    view = g.probe.snapshot().game()
    hits = "1" if k == 1 else "0"
    require((view.text("kHitsCounter"), view.text("kPlaysCounter")) == (hits, "1"),
            f"after a find at click {k} the counters read {view.text('kHitsCounter')!r}, "
            f"{view.text('kPlaysCounter')!r}")
    log(f"found at Pic{k}")


def start_through_shell(session, executable):
    folder = os.path.join(os.path.dirname(os.path.dirname(executable)), STARTED_HERE)
    return ["wine", "start", "/wait", "/d", session.windows_path(folder),
            session.windows_path(executable)]


def body(args):
    name, change, decoys = CASES[args.case]

    def prepare(folder, started_here):
        if change:
            change(folder)
        if decoys:
            broken_cues(started_here)

    command = start_through_shell if args.case == "start-folder" else None
    with game(args, folder_name=name, prepare=prepare, command=command) as g:
        OnlyOurWindows(g.probe)
        if args.case == "start-folder":
            play_by_screen(g)
        else:
            play_by_trace(g)
        g.hands.screenshot("after-the-play")
        g.hands.request_close(g.probe.snapshot().game().xid)
        g.program.require_clean_exit(15, "on close")


def extra(parser):
    parser.add_argument("--case", required=True, choices=sorted(CASES))


if __name__ == "__main__":
    run(body, arguments(extra))
