#!/usr/bin/env python3
"""What the browser's accessibility tree (Accessibility.getFullAXTree) tells
a screen reader: every place named as on the desktop ("場所 n：…",
"探すカード：…"), a face-down card never told by its face anywhere in the
tree, the menu bar as a menubar with its entries, the settings items as
radio items with their checked state, and the disabled entries during a
series. Under the memorise message the dealt cards are told by their faces
and as unavailable, as the table takes no input then. The help and
version messages' texts, exact. Without ?trace the
page writes nothing to the console."""

import re
import time

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import Failure, arguments, game_page, log, require, require_no_errors, \
    run_test
from play_model import MEMORISE_TEXT, MISS, version_text
from series_player import BACK, EMPTY, SeriesPlayer, face_name, place_name

ENTRIES = {"mnuSTART": "ｹﾞｰﾑｽﾀｰﾄ", "mnuEND": "終了", "mnuGARA": "ｶｰﾄﾞ絵柄",
           "mnuKAZU": "ｶｰﾄﾞ枚数", "mnuSPEED": "移動速度", "mnuHELP": "ヘルプ"}
ITEMS = {
    "mnuGARA": {"mnuE0": "数字", "mnuE1": "ｲﾗｽﾄ"},
    "mnuKAZU": {"mnuMAI0": "３枚", "mnuMAI1": "４枚", "mnuMAI2": "５枚"},
    "mnuSPEED": {"mnuSOKU0": "遅め", "mnuSOKU1": "普通", "mnuSOKU2": "早い"},
    "mnuHELP": {"mnuASOBI": "ｹﾞｰﾑ遊び方", "mnuVER": "ﾊﾞｰｼﾞｮﾝ情報"},
}
HOW_TO_PLAY = "\n".join([
    "☆☆☆☆ このｹﾞｰﾑの遊び方 ☆☆☆☆", " ", "まず、並べられたカードの絵柄を覚えます。",
    "「ＯＫ」すると、裏向きになり、ランダムに", "２枚のカードがチェンジされていくので、",
    "移動するカードを目で追って下さい。", "移動終了後、あるカードが選ばれますので、",
    "それと同じ絵柄のものを裏返しのカードの中", "から選び出します。",
    "見事、一発正解を目指して下さい。", "「ゲームスタート」をすると５回連続プレイ",
    "となります。", "記憶力がものを言うゲームです。"])
FACE = re.compile(r"(?:数字|イラスト)のカード [1-5]")


class Tree:
    """One reading of the full accessibility tree."""

    def __init__(self, page, selectors, what=""):
        self.what = what
        self.nodes = [n for n in page.ax_nodes() if not n.get("ignored")]
        self.by_id = {n["nodeId"]: n for n in self.nodes}
        backend = page.backend_ids(selectors)
        self.of = {}
        for selector, ident in backend.items():
            self.of[selector] = next((n for n in self.nodes if n.get("backendDOMNodeId") == ident),
                                     None) if ident else None

    def node(self, selector):
        node = self.of[selector]
        if node is None:
            raise Failure(f"{self.what}: {selector} has no node in the accessibility tree")
        return node

    def subtree(self, node):
        out, todo = [], [node]
        while todo:
            n = todo.pop()
            out.append(n)
            todo += [self.by_id[c] for c in n.get("childIds", []) if c in self.by_id]
        return out


def role(node):
    return node.get("role", {}).get("value")


def name(node):
    return node.get("name", {}).get("value", "")


def prop(node, key):
    for p in node.get("properties", []):
        if p["name"] == key:
            return p["value"].get("value")
    return None


def spoken(node):
    """Everything a screen reader may say of a node: name, description, value."""
    return " ".join(str(node.get(k, {}).get("value", "")) for k in ("name", "description", "value"))


def check_places(page, looks, what):
    """Each place's node carries its name; no other node tells a face."""
    selectors = [f"#Pic{k}" for k in range(6)]
    tree = Tree(page, selectors, what)
    for k in range(6):
        node = tree.node(f"#Pic{k}")
        allowed = looks[k] if isinstance(looks[k], set) else {looks[k]}
        want = {place_name(k, look) for look in allowed}
        require(name(node) in want,
                f"{what}: #Pic{k} is told as {name(node)!r}, expected {' or '.join(sorted(want))}")
        if not isinstance(looks[k], str) or looks[k] in (BACK, EMPTY):
            for n in tree.subtree(node):
                require(not FACE.search(spoken(n)),
                        f"{what}: inside #Pic{k}, which shows no face, {role(n)} "
                        f"{spoken(n)!r} tells one")
    shown = {looks[k] for k in range(6) if isinstance(looks[k], str)}
    for n in tree.nodes:
        for told in FACE.findall(spoken(n)):
            require(told in shown, f"{what}: {role(n)} {spoken(n)!r} tells {told!r}, "
                                   f"which no place shows (places: {looks})")


def check_operable(page, operable, what):
    """The table's places are buttons, told as unavailable while they take
    no click (a message is open), and still in the tree."""
    tree = Tree(page, [f"#Pic{k}" for k in range(1, 6)], what)
    for k in range(1, 6):
        node = tree.node(f"#Pic{k}")
        require(role(node) == "button", f"{what}: #Pic{k} is told as {role(node)}")
        require(bool(prop(node, "disabled")) != operable,
                f"{what}: #Pic{k} disabled is {prop(node, 'disabled')}, "
                f"expected {not operable}")


def check_box(page, text):
    """A message box is told as a dialog titled by the game's name, its text
    as its description, with its OK button."""
    tree = Tree(page, ["#message", "#message-ok"])
    box, ok = tree.node("#message"), tree.node("#message-ok")
    described = node_description(box)
    require(role(box) == "dialog" and name(box) == "ﾎﾟﾙｶﾐﾝ",
            f"the message box is told as {role(box)} {name(box)!r}")
    require(described.replace("\n", "") == text.replace("\n", "")
            or described.replace("\n", " ") == text.replace("\n", " "),
            f"the message box's description is {described!r}, its text {text!r}")
    require(role(ok) == "button" and name(ok) == "OK", f"its button is {role(ok)} {name(ok)!r}")
    require(ok["nodeId"] in {n["nodeId"] for n in tree.subtree(box)}, "OK is not in the box")


def node_description(node):
    return node.get("description", {}).get("value", "")


def check_entries(page, disabled, what):
    tree = Tree(page, [f"#{e}" for e in ENTRIES] + ["[role=menubar]"])
    bar = tree.node("[role=menubar]")
    require(role(bar) == "menubar", f"the menu bar's role is {role(bar)}")
    for entry, caption in ENTRIES.items():
        node = tree.node(f"#{entry}")
        require(role(node) == "menuitem" and name(node) == caption,
                f"{what}: #{entry} is {role(node)} {name(node)!r}, expected menuitem {caption!r}")
        require(bool(prop(node, "disabled")) == (entry in disabled),
                f"{what}: #{entry} disabled is {prop(node, 'disabled')}")
        require(node["nodeId"] in {n["nodeId"] for n in tree.subtree(bar)},
                f"#{entry} is not inside the menu bar")


def check_submenu(page, entry, checked, what):
    """Opens the submenu by mouse, reads its items, closes it with Escape."""
    page.click(f"#{entry}")
    first = next(iter(ITEMS[entry]))
    page.wait_until(f"document.getElementById('{first}').checkVisibility()",
                    f"the submenu of {entry} open", timeout=5)
    tree = Tree(page, [f"#{i}" for i in ITEMS[entry]] + [f"#{entry}"])
    require(prop(tree.node(f"#{entry}"), "expanded") is True,
            f"{what}: the open {entry} is not told as expanded")
    for item, caption in ITEMS[entry].items():
        node = tree.node(f"#{item}")
        radio = entry != "mnuHELP"
        want_role = "menuitemradio" if radio else "menuitem"
        require(role(node) == want_role and name(node) == caption,
                f"{what}: #{item} is {role(node)} {name(node)!r}, expected {want_role} {caption!r}")
        if radio:
            require(prop(node, "checked") == ("true" if item == checked else "false"),
                    f"{what}: #{item} checked is {prop(node, 'checked')!r}")
        require(not prop(node, "disabled"), f"{what}: #{item} is disabled")
    page.keys("Escape")
    page.wait_until(f"!document.getElementById('{first}').checkVisibility()",
                    f"the submenu of {entry} closed by Escape", timeout=5)


def help_message(page, player, item, text):
    mark = page.count()
    page.click("#mnuHELP")
    page.wait_until(f"document.getElementById('{item}').checkVisibility()", "the help menu", 5)
    page.click(f"#{item}")
    player.answer(text, mark, timeout=10)


def body(args):
    with game_page(args) as (page, _):
        player = SeriesPlayer(page, "mouse", 3)
        idle = {0: EMPTY, **{k: EMPTY for k in range(1, 6)}}
        check_places(page, idle, "at load")
        check_entries(page, set(), "at load")
        for entry, checked in (("mnuGARA", "mnuE0"), ("mnuKAZU", "mnuMAI0"),
                               ("mnuSPEED", "mnuSOKU0"), ("mnuHELP", None)):
            check_submenu(page, entry, checked, "at load")
        help_message(page, player, "mnuASOBI", HOW_TO_PLAY)
        help_message(page, player, "mnuVER", version_text())

        player.choose("mnuSOKU", 2)
        player.choose("mnuE", 1)
        player.faces = "pictures"
        check_submenu(page, "mnuGARA", "mnuE1", "after choosing ｲﾗｽﾄ")
        check_submenu(page, "mnuSPEED", "mnuSOKU2", "after choosing 早い")

        start = player.start()
        memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
        page.wait_until("document.getElementById('message').open", "the memorise box")
        check_box(page, MEMORISE_TEXT)
        # The cards to memorise stay readable, each by its face, but take
        # no input while the message is open.
        faces = player.dealt(start)
        check_places(page, {0: EMPTY, **{k: face_name(faces[k], player.faces) if k <= 3 else EMPTY
                                         for k in range(1, 6)}}, "under the memorise message")
        check_operable(page, False, "under the memorise message")
        player.answer(MEMORISE_TEXT, memorise)
        # Face down and moving: only backs and empty places are told, at any moment.
        shuffle = page.wait_line("reseed", memorise, 10)
        # Until the target is drawn. A reading of the tree may come after the
        # target's picture and before its trace line has reached the test:
        # a face of the target is then told only if the line follows soon.
        def drawn():
            return any(t.startswith("Pic0 P") and t != "Pic0 P07" for t in page.lines()[shuffle:])

        while not drawn():
            try:
                check_places(page, {0: {EMPTY}, **{k: {BACK, EMPTY} for k in range(1, 6)}},
                             "during the shuffle")
            except Failure:
                try:
                    page.browser.wait_for(drawn, "the target's trace line", 2)
                except Failure:
                    pass
                if not drawn():
                    raise
        chance, _ = player.await_guess(start, 1)
        target = face_name(chance.target, player.faces)
        looks = {0: target, **{k: BACK if k <= 3 else EMPTY for k in range(1, 6)}}
        check_places(page, looks, "awaiting the guess")
        check_operable(page, True, "awaiting the guess")
        check_entries(page, {"mnuSTART", "mnuGARA", "mnuKAZU", "mnuSPEED"}, "during a series")
        check_submenu(page, "mnuHELP", None, "during a series")
        # A miss turns one card up: it alone is told by its face.
        wrong = next(k for k in range(1, 4) if k != chance.target_place())
        mark = page.count()
        page.click(f"#Pic{wrong}")
        player.answer(MISS, mark)
        looks[wrong] = f"イラストのカード {chance.slots[wrong]}"
        check_places(page, looks, "after a miss")
        require_no_errors(page)
    with game_page(args, trace=False, name="untraced") as (page, _):
        # No trace tells when the game has loaded: click as a player would,
        # again if nothing came of it (a click during the load is dropped).
        # A click that counts turns the start command off as the deal begins.
        started = "document.getElementById('mnuSTART').getAttribute('aria-disabled') === 'true'"
        deadline = time.monotonic() + 30
        while True:
            page.click("#mnuSTART")
            try:
                page.wait_until(started, "the deal", 2)
                break
            except Failure:
                require(time.monotonic() < deadline, "no deal without ?trace")
        page.wait_until("document.getElementById('message').open",
                        "the memorise box without ?trace", 30)
        require(not page.lines() and not page.console,
                f"without ?trace the page logs {page.lines() + page.console}")
    log("every place and entry told as expected; nothing logged without ?trace")


if __name__ == "__main__":
    run_test(body, arguments())
