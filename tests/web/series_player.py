"""Plays the page as a player does, by mouse or by keys alone, and checks at
every step what the page shows and tells: the message boxes' texts, the
places' accessible names, the prompt and the counters. Where the target
lies is read from the trace, as the desktop tests do (play_model)."""

import re
import time

import catalogs
import play_model as model
from harness import log, require
from play_model import read_chance, read_deal, rating_text


def words():
    """The game's words in the language the play model reads."""
    return catalogs.texts(model.LANGUAGE)


# In the game's own language, for the tests that play in it.
TITLE = catalogs.texts()["program-name"]
BACK = catalogs.texts()["look-back"]
EMPTY = catalogs.texts()["look-empty"]
WAIT = 60  # seconds for any one step of a slow play on a loaded machine

# Menu paths by keys: F10 marks ｹﾞｰﾑｽﾀｰﾄ, Right walks the bar (these many
# steps to each entry), Down opens a submenu on its first item and walks it.
ENTRY_STEPS = {"mnuGARA": 2, "mnuKAZU": 3, "mnuSPEED": 4, "mnuHELP": 5}
SUBMENU = {"mnuE": "mnuGARA", "mnuMAI": "mnuKAZU", "mnuSOKU": "mnuSPEED"}
# The tag of each settings item's confirmation.
CHANGED = {
    ("mnuMAI", 0): "changed-cards-3", ("mnuMAI", 1): "changed-cards-4",
    ("mnuMAI", 2): "changed-cards-5", ("mnuSOKU", 0): "changed-speed-slow",
    ("mnuSOKU", 1): "changed-speed-normal", ("mnuSOKU", 2): "changed-speed-fast",
    ("mnuE", 0): "changed-faces-numbers", ("mnuE", 1): "changed-faces-pictures",
}


def box_of(text):
    """What the page shows of a message box: its lines as laid out (a line of
    one space shows empty), every character of its text, one OK button, and
    the keyboard in the box."""
    lines = "\n".join("" if not line.strip() else line for line in text.split("\n"))
    return {"title": words()["program-name"], "text": lines, "characters": text.replace("\n", ""), "ok": "OK",
            "keyboard": True}


def place_name(place, what):
    if place == 0:
        return catalogs.fill(words()["name-target"], what)
    return catalogs.fill(words()["name-place"], place, what)


def face_name(value, faces="numbers"):
    """How a face is told: faces "numbers" or "pictures"."""
    return catalogs.fill(words()["look-number" if faces == "numbers" else "look-picture"], value)


class SeriesPlayer:
    """Plays by "mouse" (clicks on the places, the menu entries and the OK
    button) or by "keys" (F2, F10 and the arrows, the digits, the ring and
    Space, Return for every message)."""

    def __init__(self, page, by, cards):
        self.page = page
        self.by = by
        self.cards = cards
        self.focused = 1  # where the keyboard ring stands
        self.faces = "numbers"  # the faces in use
        self.menu_keys = ("F10", "Alt")
        self.menus_opened = 0
        self.guesses = 0

    # -- messages

    def answer(self, text, start, timeout=WAIT):
        """Waits for the message in the trace and on the page, checks its
        title, text and button, and closes it; returns the message's line."""
        index = self.page.wait_line("message " + text, start, timeout)
        state = self.page.wait_until(
            "(() => { const d = document.getElementById('message'); return d && d.open; })()",
            f"the box of {text!r}", timeout=10)
        require(state, "no open message")
        shown = self.page.state()["message"]
        require(shown == box_of(text), f"the message box shows {shown}, expected {box_of(text)}")
        if self.by == "mouse":
            self.page.click("#message-ok")
        else:
            self.page.keys("Return")
        # Closed, unless the next message (the warning after a find) opened
        # at once in the same box.
        def next_message():
            return any(t.startswith("message ") for t in self.page.lines()[index + 1:])

        deadline = time.monotonic() + 10
        while self.page.eval("document.getElementById('message').open") and not next_message():
            require(time.monotonic() < deadline, f"the box of {text!r} did not close")
            time.sleep(0.03)
        if not next_message():
            focus = self.page.eval(
                "document.getElementById('Form1').contains(document.activeElement)")
            require(focus, f"after the box of {text!r} the focus is on "
                           f"{self.page.state()['focus']}, not on the table")
        return index

    # -- menus

    def choose(self, array, index):
        """Chooses item index of a settings menu and closes its confirmation."""
        mark = self.page.count()
        item = f"#{array}{index}"
        if self.by == "mouse":
            self.page.click(f"#{SUBMENU[array]}")
            self.page.wait_until(f"document.querySelector('{item}').checkVisibility()",
                                 f"{item} shown", timeout=5)
            self.page.click(item)
        else:
            # F10 and Alt by turns: both open the menu bar.
            opener = self.menu_keys[self.menus_opened % 2]
            self.menus_opened += 1
            steps = ENTRY_STEPS[SUBMENU[array]]
            self.page.keys(opener, *["Right"] * steps, *["Down"] * (index + 1), "Return")
        self.page.wait_line(f"{array}({index}) checked", mark, timeout=10)
        self.answer(words()[CHANGED[(array, index)]], mark)
        checks = {k: v["checked"] for k, v in self.page.state()["menus"].items()
                  if re.fullmatch(array + r"\d", k)}
        want = {f"{array}{i}": "true" if i == index else "false" for i in range(len(checks))}
        require(checks == want, f"after choosing {item} the marks are {checks}")

    def start(self):
        mark = self.page.count()
        if self.by == "mouse":
            self.page.click("#mnuSTART")
        else:
            self.page.keys("F2")
        return self.page.wait_line("mnuSTART disabled", mark, timeout=10)

    # -- a play

    def check_places(self, looks, what):
        places = self.page.state()["places"]
        want = {str(k): place_name(k, looks[k]) for k in range(6)}
        require(places == want, f"{what}: the places are named {places}, expected {want}")

    def dealt(self, start):
        """The faces of the deal, read from the trace from start on (up to
        the memorise message)."""
        return read_deal(self.page.lines()[start:], self.cards)

    def memorise(self, start, number, hits):
        index = self.page.wait_line("message " + model.MEMORISE_TEXT, start, WAIT)
        faces = self.dealt(start)
        empty = words()["look-empty"]
        looks = {0: empty, **{k: face_name(faces[k], self.faces) if k <= self.cards else empty
                              for k in range(1, 6)}}
        self.page.wait_until("document.getElementById('message').open", "the memorise box")
        self.check_places(looks, f"play {number} under the memorise message")
        state = self.page.state()
        require((state["L1"], state["L2"]) == (str(hits), str(number)),
                f"play {number}: the counters show {state['L1']!r}, {state['L2']!r}")
        disabled = {k for k, v in state["menus"].items() if v["disabled"]}
        require(disabled == {"mnuSTART", "mnuGARA", "mnuKAZU", "mnuSPEED"},
                f"during a series the disabled entries are {sorted(disabled)}")
        require(state["mes"] is None, "the prompt shows during the deal")
        self.answer(model.MEMORISE_TEXT, index)

    def await_guess(self, start, number):
        prompt = self.page.wait_line("prompt shown", start, WAIT)
        chance = read_chance(self.page.lines()[start:prompt + 1], self.cards)
        self.page.wait_until(f"document.getElementById('mes').innerText === '{words()['prompt']}' && "
                             "document.getElementById('mes').checkVisibility()",
                             "the prompt on the page", timeout=10)
        looks = {0: face_name(chance.target, self.faces),
                 **{k: words()["look-back"] if k <= self.cards else words()["look-empty"]
                    for k in range(1, 6)}}
        self.check_places(looks, f"play {number} awaiting its guess")
        if self.by == "mouse":
            ringed = self.page.eval(RINGED)
            require(ringed == [], f"play {number} by mouse: a focus ring shows at {ringed}")
        return chance, prompt

    def guess(self, place, ring=False):
        if self.by == "mouse":
            self.page.click(f"#Pic{place}")
        elif ring:
            steps = (place - self.focused) % self.cards
            for _ in range(steps):
                self.page.keys("Right")
                self.focused = self.focused % self.cards + 1
                self.page.wait_until(_focus_at(self.focused), f"the ring at Pic{self.focused}", 5)
            self.page.keys("space")
        else:
            # The digits of the row and of the keypad by turns.
            self.page.keys(str(place) if self.guesses % 2 == 0 else f"KP_{place}")
            self.guesses += 1
            self.focused = place

    def play(self, number, start, hits, misses, ring=False):
        """One play: misses wrong guesses (from the left), then the find.
        Returns (guesses, hits after the play, index of the last line read)."""
        self.memorise(start, number, hits)
        chance, prompt = self.await_guess(start, number)
        target = chance.target_place()
        slots = chance.slots
        if self.by == "keys":
            self.page.wait_until(_focus_at(self.focused), f"the ring at Pic{self.focused}", 5)
        wrong = [k for k in range(1, self.cards + 1) if k != target][:misses]
        mark = prompt
        looks = {0: face_name(chance.target, self.faces),
                 **{k: words()["look-back"] if k <= self.cards else words()["look-empty"]
                    for k in range(1, 6)}}
        for place in wrong:
            self.guess(place)
            mark = self.answer(model.MISS, mark)
            looks[place] = face_name(slots[place], self.faces)
            self.check_places(looks, f"play {number} after a miss at Pic{place}")
        self.guess(target, ring=ring)
        found = model.FIRST_TRY_FIND if not wrong else model.LATER_FIND
        mark = self.answer(found, mark)
        hits += not wrong
        if len(wrong) == self.cards - 1:
            mark = self.answer(model.TOO_MANY_TRIES, mark)
        log(f"play {number}: target at Pic{target}, {len(wrong)} misses")
        return wrong + [target], hits, mark

    def series(self, misses_per_play, ring_play=None):
        """A whole series; returns (start index, guesses) of each play and the hits."""
        plays = []
        hits = 0
        start = self.start()
        for number, misses in enumerate(misses_per_play, 1):
            guesses, hits, mark = self.play(number, start, hits, misses, ring=number == ring_play)
            plays.append((start, guesses))
            if number < len(misses_per_play):
                self.answer(model.PLAY_OVER_TEXT, mark)
                start = self.page.wait_line("mnuSTART disabled", mark, WAIT)
        self.answer(rating_text(hits), mark)
        state = self.page.state()
        disabled = {k for k, v in state["menus"].items() if v["disabled"]}
        require(not disabled, f"after the series these entries stay disabled: {sorted(disabled)}")
        require((state["L1"], state["L2"], state["mes"]) == (str(hits), "5", None),
                f"after the series: L1 {state['L1']!r}, L2 {state['L2']!r}, prompt {state['mes']!r}")
        return plays, hits


RINGED = """[1, 2, 3, 4, 5].filter((k) => {
  const style = getComputedStyle(document.getElementById('Pic' + k));
  return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0;
})"""


def _focus_at(place):
    """The keyboard's focus is on the place, and the ring shows around it
    alone."""
    return (f"(() => {{ const a = document.activeElement;"
            f" const focused = !!a && (a.id === 'Pic{place}' ||"
            f" a.getAttribute('aria-activedescendant') === 'Pic{place}');"
            f" return focused && JSON.stringify({RINGED}) === '[{place}]'; }})()")
