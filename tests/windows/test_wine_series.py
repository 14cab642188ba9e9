#!/usr/bin/env python3
"""A whole series of the Windows program under Wine, as its player plays
it, by mouse or by keys alone:

- every text as Windows tells it: the menu bar's captions, check marks and
  enabled states, each place's name (場所 n：カードの裏 ...), the prompt, the
  counters and their captions, every message box (its text with CR LF
  breaks, one default OK button);
- the trace line for line as the rules give it for the moves made (the
  same lines the Linux program writes), the counters and the rating.

By mouse (the settings chosen in their submenus), the plays mix a find at
the first click, finds after misses, the warning after too many tries, and
clicks that are no guess (a place out of play, a place already missed). By
keys (F10 and the arrows for the settings, F2 to start, Return for every
box), the guesses go by digit, by keypad digit, and by the focus ring
walked with Right and Tab and taken with Space or Return; every guess
finds at once, which earns the top rating. Before the mouse series, the
help menu's two boxes: the rules, and the version from the program's
record. F10 and Alt open the menu bar
and Escape leaves it, with nothing of the game changed.

Every text is the catalog's of the Windows user's language (--language):
Japanese as written, or a translation (--language en under an English
Windows), the trace checked by the play model in that language."""


import re

import catalogs
import play_model
from harness import log, require
from play_model import PLAYS, WAIT_OVER, check_series, has_waits, read_chance, version_text
from screen import MENU_CARDS, MENU_HELP, MENU_SPEED, MENU_START
from win_screen import place_id
from wine_game import arguments, game, run

CARD_ITEMS = {3: 0, 4: 1, 5: 2}
SPEED_ITEMS = {"slow": 0, "normal": 1, "fast": 2}
LOCKED = (0, 2, 3, 4)  # ｹﾞｰﾑｽﾀｰﾄ and the settings: disabled while a series runs


def translator(language):
    """A source text's translation in language (the source in Japanese)."""
    if language == catalogs.OWN_LANGUAGE:
        return lambda source: source
    translated = {e["msgid"]: e["msgstr"] for e in catalogs.read_po(catalogs.catalog_path(language))
                  if not e["obsolete"] and "fuzzy" not in e["flags"] and e.get("msgstr")}
    return lambda source: translated.get(source, source)


class Words:
    """The texts of the window in one language, from its catalog."""

    def __init__(self, language):
        t = catalogs.texts(language)
        self.t = t
        self.language = language
        self.menu = [t[f"menu-{m}"] for m in ("start", "exit", "faces", "cards", "speed", "help")]
        # The items have no tags of their own: their source texts, through
        # the catalog.
        item = translator(language)
        self.submenus = {2: [item("数字"), item("ｲﾗｽﾄ")],
                         3: [item("３枚"), item("４枚"), item("５枚")],
                         4: [item("遅め"), item("普通"), item("早い")],
                         5: [t["item-how-to-play"], t["item-version"]]}
        self.prompt = t["prompt"]
        self.hits_caption = t["hits-caption"]
        self.plays_caption = t["plays-caption"]

    @staticmethod
    def fill(pattern, *values):
        return re.sub(r"%(\d)\$s", lambda m: str(values[int(m.group(1)) - 1]), pattern)

    def place(self, k, look):
        return self.fill(self.t["name-place"], k, look)

    def target(self, look):
        return self.fill(self.t["name-target"], look)

    def number(self, value):
        return self.fill(self.t["look-number"], value)

    @property
    def back(self):
        return self.t["look-back"]

    @property
    def empty(self):
        return self.t["look-empty"]


WORDS = Words(catalogs.OWN_LANGUAGE)


# ---------------------------------------------------------------------------
# What the screen must show


JAPANESE = re.compile("[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")


def check_no_japanese(snapshot):
    """In another language than Japanese, no text of any of the game's
    windows (their children, menus and submenus) holds a Japanese character."""
    if WORDS.language == catalogs.OWN_LANGUAGE:
        return
    texts = []
    for window in snapshot.windows():
        texts += [c["text"] for c in window["children"]]
        menu = window.get("menu")
        for entry in menu if isinstance(menu, list) else []:
            texts += [entry["caption"], *(i["caption"] for i in entry.get("items") or [])]
    japanese = [t for t in texts if JAPANESE.search(t)]
    require(texts and not japanese, f"Japanese texts in {WORDS.language}: {japanese}")


def check_menu(view, checked, series_running):
    """Captions, check marks (checked: submenu entry -> index) and enabled
    states of the whole menu bar."""
    menu = view.menu()
    require([e["caption"] for e in menu] == WORDS.menu,
            f"the menu bar reads {[e['caption'] for e in menu]}")
    for entry, item in enumerate(menu):
        locked = series_running and entry in LOCKED
        require(item["enabled"] != locked,
                f"{item['caption']} is {'enabled' if item['enabled'] else 'disabled'} "
                f"{'during' if series_running else 'outside'} a series")
        items = item.get("items")
        if entry not in WORDS.submenus:
            require(not items, f"{item['caption']} opens a submenu")
            continue
        require([i["caption"] for i in items or []] == WORDS.submenus[entry],
                f"the submenu of {item['caption']} reads {[i['caption'] for i in items or []]}")
        marks = [n for n, i in enumerate(items) if i["checked"]]
        want = [checked[entry]] if entry in checked else []
        require(marks == want, f"the check marks of {item['caption']} are on {marks}, not {want}")
        require(all(i["enabled"] for i in items), f"an item of {item['caption']} is disabled")


def check_labels(view, trace):
    """The captions, the prompt's text and the counters as the trace last set them."""
    require(view.text("kHitsCaption") == WORDS.hits_caption,
            f"L01 reads {view.text('kHitsCaption')!r}")
    require(view.text("kPlaysCaption") == WORDS.plays_caption,
            f"L02 reads {view.text('kPlaysCaption')!r}")
    require(view.text("kGuessPrompt") == WORDS.prompt,
            f"the prompt reads {view.text('kGuessPrompt')!r}")
    for name, word in (("kHitsCounter", "L1"), ("kPlaysCounter", "L2")):
        set_to = [t[len(word) + 1:] for t in trace if t.startswith(word + " ")]
        want = set_to[-1] if set_to else ""
        require(view.text(name) == want, f"{word} reads {view.text(name)!r}, the game set {want!r}")


def names_at_prompt(cards):
    """The places' names while a guess is awaited: backs in play, empty beyond."""
    return {k: WORDS.place(k, WORDS.back if k <= cards else WORDS.empty) for k in range(1, 6)}


def check_places(view, names, target_name):
    for k, name in names.items():
        require(view.place_text(k) == name, f"Pic{k} is named {view.place_text(k)!r}, not {name!r}")
    require(view.place_text(0) == target_name,
            f"Pic0 is named {view.place_text(0)!r}, not {target_name!r}")


def check_idle(game, checked):
    snapshot = game.probe.snapshot()
    check_no_japanese(snapshot)
    view = snapshot.game()
    width, height = view.client_size()
    require((width, height) == (417, 266), f"the client area is {width} × {height}")
    check_menu(view, checked, series_running=False)
    check_labels(view, game.program.lines())
    require(not view.visible("kGuessPrompt"), "the prompt shows while no guess is awaited")
    return view


# ---------------------------------------------------------------------------
# The plays


class Series:
    def __init__(self, game_, player, cards, speed, by_keys):
        self.game = game_
        self.player = player
        self.program = game_.program
        self.cards = cards
        self.speed = speed
        self.by_keys = by_keys
        self.clicks = []
        self.checked = {}

    def key(self, *keys):
        self.game.hands.keys(self.player.window.id, *keys)

    def at_prompt(self, start):
        """Answers the memorise box; at the prompt checks the screen; returns
        (the table as the trace has it, the target's place, the prompt line)."""
        place, prompt = self.player.to_prompt(start)
        chance = read_chance(self.program.lines()[start:prompt + 1], self.cards)
        view = self.game.probe.wait(
            lambda s: s.game() if s.game().visible("kGuessPrompt") else None, "the prompt", timeout=5)
        check_places(view, names_at_prompt(self.cards), WORDS.target(WORDS.number(chance.target)))
        check_labels(view, self.program.lines())
        check_menu(view, self.checked, series_running=True)
        return chance, place, prompt

    def plan(self, play, place):
        """The places the player clicks in a play, the target's last."""
        others = [k for k in range(1, self.cards + 1) if k != place]
        if self.by_keys:
            return [place]
        return {2: [others[0], place],
                3: others + [place],  # every other place first: too many tries
                5: [4, others[0], others[0], place] if self.cards == 3 else [others[0], place],
                }.get(play, [place])

    def mouse_play(self, play, start):
        chance, place, prompt = self.at_prompt(start)
        slots = chance.slots
        clicks = self.plan(play, place)
        tried = set()
        for k in clicks:
            mark = self.program.count()
            self.player.window.click_place(k)
            if k > self.cards or k in tried:
                # No guess: nothing happens, the next click is taken.
                continue
            tried.add(k)
            line = self.program.wait_line(lambda t: t.startswith("message "), mark, timeout=10)
            snapshot = self.game.probe.snapshot()
            check_no_japanese(snapshot)
            view = snapshot.game()
            require(view.place_text(k) == WORDS.place(k, WORDS.number(slots[k])),
                    f"Pic{k} after its guess is named {view.place_text(k)!r}")
            self.player.answer_box()
            if k == place and len(tried) == self.cards:
                self.program.wait_line("message " + play_model.TOO_MANY_TRIES, line + 1,
                                       timeout=10)
                self.player.answer_box()
        self.clicks.append(clicks)
        return prompt

    def keys_play(self, play, start):
        _, place, prompt = self.at_prompt(start)
        if play in (2, 4):
            self.ring_to(place, step="Right" if play == 2 else "Tab")
            self.key("space" if play == 2 else "Return")
        else:
            self.key(str(place) if play != 5 else f"KP_{place}")
        self.program.wait_line("message " + play_model.FIRST_TRY_FIND, prompt, timeout=10)
        self.player.answer_box()
        self.clicks.append([place])
        return prompt

    def ring_to(self, place, step):
        """Walks the ring from where it stands to place, one key a step,
        checking that the focus follows."""
        probe = self.game.probe
        focus_of = probe.wait(lambda s: s.game().focused_id(), "a focused place", timeout=5)
        first = focus_of - place_id(0)
        require(1 <= first <= self.cards, f"the ring starts on child {focus_of}, not a place in play")
        at = first
        while at != place:
            self.key(step)
            at = at % self.cards + 1
            probe.wait(lambda s, want=place_id(at): s.game().focused_id() == want,
                       f"the focus moved to Pic{at} by {step}", timeout=5)
        self.game.hands.screenshot(f"ring-at-Pic{place}")

    def run(self):
        start = self.start_series()
        first = start
        for play in range(1, PLAYS + 1):
            if self.by_keys:
                prompt = self.keys_play(play, start)
            else:
                prompt = self.mouse_play(play, start)
            if play < PLAYS:
                self.program.wait_line("message " + play_model.PLAY_OVER_TEXT, prompt, timeout=15)
                self.player.answer_box()
                start = self.program.wait_line("mnuSTART disabled", prompt, timeout=10)
        rating = self.program.wait_line(
            lambda t: t.startswith("message " + play_model.RATING_PREFIX), start, timeout=20)
        self.game.hands.screenshot("rating")
        self.player.answer_box()
        lines = self.program.lines()
        hits = check_series(lines[first:rating + 1], self.cards, self.speed, self.clicks, "numbers")
        log(f"series: clicks {self.clicks}, first-try finds {hits}")
        return hits

    def start_series(self):
        mark = self.program.count()
        if self.by_keys:
            self.key("F2")
        else:
            self.player.window.click_menu(MENU_START)
        return self.program.wait_line("mnuSTART disabled", mark, timeout=10)


# ---------------------------------------------------------------------------
# Settings


def choose_by_keys(series, entry, index, checked_line):
    """F10 marks the first entry; Right walks the bar; Down opens the submenu
    on its first item; Down walks it; Return takes the item."""
    mark = series.program.count()
    series.key("F10", *["Right"] * entry, "Down", *["Down"] * index, "Return")
    series.program.wait_line(checked_line, mark, timeout=10)
    series.player.answer_box()


def menu_bar_by_keys(game_, series):
    """F10 and Alt put the window into menu mode; Escape leaves it; nothing
    of the game happens."""
    mark = series.program.count()
    probe = game_.probe
    for opener in ("F10", "alt"):
        series.key(opener)
        probe.wait(lambda s: s.game().in_menu_mode, f"the menu bar opened by {opener}", timeout=5)
        series.key("Escape", "Escape")
        probe.wait(lambda s: not s.game().in_menu_mode and not s.menus_open,
                   f"the menu bar left after {opener}", timeout=5)
    require(series.program.lines()[mark:] == [],
            f"opening the menu bar made the game do {series.program.lines()[mark:]}")


def help_boxes(g, player):
    """ｹﾞｰﾑ遊び方 and ﾊﾞｰｼﾞｮﾝ情報 from the help menu: their boxes as the game
    wrote them, the version box with the program's record."""
    version = version_text()
    first = g.program.count()
    for index, check in ((0, lambda t: t.split("\n")[0] == play_model.HOW_TO_PLAY_FIRST_LINE
                          and len(t.split("\n")) == 13),
                         (1, lambda t: t == version)):
        mark = g.program.count()
        player.window.click_menu(MENU_HELP)
        item = g.probe.wait(lambda s: _item_centre(s, MENU_HELP, index), f"help item {index}")
        g.hands.click_at(*item)
        line = g.program.wait_line(lambda t: t.startswith("message "), mark, timeout=10)
        text = g.program.lines()[line][len("message "):]
        require(check(text), f"help item {index} shows {text!r}")
        player.answer_box()
    after = g.program.lines()[first:]
    messages = [t for t in after if t.startswith("message ")]
    ends = [WAIT_OVER] if has_waits(g.program.lines()) else []
    require(after == [line for m in messages for line in [m, *ends]],
            f"the help menu changed the game: {after}")


def _item_centre(snapshot, entry, index):
    items = snapshot.game().menu()[entry].get("items") or []
    rect = items[index]["rect"] if index < len(items) else None
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2) if rect else None


def body(args):
    global WORDS
    play_model.use_language(args.language)
    WORDS = Words(args.language)
    with game(args) as g:
        player = g.player()
        series = Series(g, player, args.cards, args.speed, args.input == "keys")
        g.hands.screenshot("idle")
        checked = {2: 0, 3: 0, 4: 0}
        check_idle(g, checked)
        places = g.probe.snapshot().game()
        check_places(places, {k: WORDS.place(k, WORDS.empty) for k in range(1, 6)},
                     WORDS.target(WORDS.empty))
        card_line = f"mnuMAI({CARD_ITEMS[args.cards]}) checked"
        speed_line = f"mnuSOKU({SPEED_ITEMS[args.speed]}) checked"
        if series.by_keys:
            menu_bar_by_keys(g, series)
            choose_by_keys(series, MENU_CARDS, CARD_ITEMS[args.cards], card_line)
            choose_by_keys(series, MENU_SPEED, SPEED_ITEMS[args.speed], speed_line)
        else:
            help_boxes(g, player)
            player.choose(MENU_CARDS, CARD_ITEMS[args.cards], card_line)
            player.choose(MENU_SPEED, SPEED_ITEMS[args.speed], speed_line)
        checked = {2: 0, 3: CARD_ITEMS[args.cards], 4: SPEED_ITEMS[args.speed]}
        series.checked = checked
        check_idle(g, checked)
        hits = series.run()
        want = PLAYS if series.by_keys else 2
        require(hits == want, f"{hits} first-try finds, the plays made {want}")
        view = check_idle(g, checked)
        require(view.text("kHitsCounter") == str(hits) and view.text("kPlaysCounter") == "5",
                f"after the series the counters read {view.text('kHitsCounter')!r} and "
                f"{view.text('kPlaysCounter')!r}")
        player.window.request_close()
        g.program.require_clean_exit(10, "on close after the series")


def extra(parser):
    parser.add_argument("--input", choices=("mouse", "keys"), required=True)
    parser.add_argument("--cards", type=int, choices=(3, 4, 5), required=True)
    parser.add_argument("--speed", choices=("slow", "normal", "fast"), required=True)


if __name__ == "__main__":
    run(body, arguments(extra))
