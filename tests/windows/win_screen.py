"""What a player of the Windows program sees, read under Wine by win_probe
running beside the game (its windows, child windows and menus, as Windows
itself tells them), and how a player acts on it: clicks and keys through
xdotool on the test's X server, the close box's request through xprobe,
screenshots with ImageMagick's import."""

import json
import os
import re
import subprocess

from harness import Failure, end_process, require, wait_until
from player import Player
from screen import MENU_START

HERE = os.path.dirname(os.path.abspath(__file__))
CONTROL_IDS = os.path.join(HERE, os.pardir, os.pardir, "src", "windows", "control_ids.h")
IDOK = 1
BS_TYPEMASK, BS_DEFPUSHBUTTON = 0x0F, 0x01


def control_ids(path=CONTROL_IDS):
    """The program's control and command numbers, by their names in
    control_ids.h (kTargetPlace, kGuessPrompt, kNewGameCommand, ...)."""
    if not os.path.exists(path):
        raise Failure(f"the program's control ids are missing: {path}")
    with open(path, encoding="utf-8") as header:
        found = dict(re.findall(r"constexpr int (k\w+) = (\d+);", header.read()))
    return {name: int(value) for name, value in found.items()}


IDS = {}


def ids():
    if not IDS:
        IDS.update(control_ids())
    return IDS


def place_id(place):
    return ids()["kTargetPlace"] + place


def table_controls():
    """The numbers of the places and labels, which the game makes once
    its first frame is out."""
    labels = ("kGuessPrompt", "kHitsCaption", "kPlaysCaption", "kHitsCounter", "kPlaysCounter")
    return {place_id(p) for p in range(ids()["kPlaceCount"])} | {ids()[n] for n in labels}


class Snapshot:
    """One look at the game's windows."""

    def __init__(self, data):
        self.data = data

    def windows(self):
        return [w for w in self.data["windows"] if w["visible"]]

    def game(self):
        """The main window: the top-level one with a menu bar."""
        games = [w for w in self.windows() if w["owner"] == 0 and w["menu"] is not None]
        return GameView(games[0]) if games else None

    def boxes(self):
        game = self.game()
        return [Box(w) for w in self.windows() if game and w["owner"] == game.hwnd]

    @property
    def menus_open(self):
        return self.data["menus_open"]


class GameView:
    """The game window as one snapshot shows it."""

    def __init__(self, data):
        self.data = data
        self.hwnd = data["hwnd"]
        self.xid = data["xid"]
        self.children = {c["id"]: c for c in data["children"]}

    def child(self, number):
        child = self.children.get(number)
        if child is None:
            raise Failure(f"the game window has no child window {number}; it has "
                          f"{sorted(self.children)}")
        return child

    def text(self, name):
        return self.child(ids()[name])["text"]

    def visible(self, name):
        return self.child(ids()[name])["visible"]

    def place_text(self, place):
        return self.child(place_id(place))["text"]

    def menu(self):
        menu = self.data["menu"]
        if isinstance(menu, dict):
            raise Failure(f"the probe could not read the menu: {menu['error']}")
        return menu

    def client_origin(self):
        return self.data["client"][0], self.data["client"][1]

    def client_size(self):
        return self.data["client"][2], self.data["client"][3]

    def centre_of(self, number):
        """The screen point at the middle of a child window."""
        left, top, right, bottom = self.child(number)["rect"]
        x, y = self.client_origin()
        return x + (left + right) // 2, y + (top + bottom) // 2

    def focused_id(self):
        focus = self.data["focus"]["focus"] if self.data["focus"] else 0
        return next((c["id"] for c in self.data["children"] if c["hwnd"] == focus), None)

    @property
    def in_menu_mode(self):
        return bool(self.data["focus"] and self.data["focus"]["in_menu_mode"])


class Box:
    """A message box: its text, its buttons."""

    def __init__(self, data):
        self.data = data
        self.hwnd = data["hwnd"]
        self.id = data["xid"]  # for xdotool, as a Screen's WindowInfo

    def buttons(self):
        return [c for c in self.data["children"] if c["class"].lower() == "button"]

    def text(self):
        """The text of the message, as the box shows it (its static child of
        the contract's number)."""
        number = ids()["kMessageText"]
        texts = [c["text"] for c in self.data["children"] if c["id"] == number]
        if not texts:
            raise Failure(f"the message box has no text window {number}: {self.data['children']}")
        return texts[0]

    def check(self, wanted):
        """Fails unless the box is the game's own message: wanted as its
        text (line breaks CR LF), one OK button that is the default."""
        shown = self.text()
        require(shown == wanted.replace("\n", "\r\n"),
                f"the message box says {shown!r}, not {wanted!r} (with CR LF breaks)")
        buttons = self.buttons()
        require(len(buttons) == 1, f"the message box has {len(buttons)} buttons: {buttons}")
        button = buttons[0]
        require(button["id"] == IDOK and button["text"] == "OK",
                f"the message box's button is {button['text']!r} (id {button['id']}), not OK")
        require(button["style"] & BS_TYPEMASK == BS_DEFPUSHBUTTON,
                "the OK button is not the default button")
        require(button["visible"] and button["enabled"], "the OK button is hidden or disabled")


class WinProbe:
    """win_probe running beside the game in the same Wine session."""

    def __init__(self, probe_exe, session, log_path=None):
        self.probe_exe = probe_exe
        self.session = session
        self.process = None
        self.log_path = log_path

    def _start(self):
        errors = open(self.log_path, "ab") if self.log_path else subprocess.DEVNULL
        self.process = subprocess.Popen(["wine", self.probe_exe, "serve"], env=self.session.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=errors)
        if self.log_path:
            errors.close()

    def snapshot(self, command=b"snapshot"):
        if self.process is None or self.process.poll() is not None:
            self._start()
        self.process.stdin.write(command + b"\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise Failure(f"win_probe ended with {self.process.wait()} (its output: "
                          f"{self.log_path})")
        return Snapshot(json.loads(line))

    def start_screen_reader(self):
        """Tells the system a screen reader runs, as one does when it
        starts; returns a snapshot."""
        return self.snapshot(b"screen-reader")

    def wait(self, until, what, timeout=15.0):
        """Takes snapshots until until(snapshot) gives something true;
        returns that."""
        last = []

        def found():
            last[:] = [self.snapshot()]
            return until(last[0])

        return wait_until(found, lambda: f"the screen never showed {what}; last look: "
                          f"{json.dumps(last[0].data, ensure_ascii=False)[:1500]}", timeout,
                          interval=0.03)

    def wait_game(self, timeout=60.0):
        # The game paints its first frame alone and makes its places and
        # labels right after: wait for all of them.
        def ready(s):
            game = s.game()
            return game if game and table_controls() <= set(game.children) else None
        return self.wait(ready, "the game window with its places and labels", timeout)

    def stop(self):
        def quit(process):
            process.stdin.write(b"quit\n")
            process.stdin.close()

        if self.process:
            end_process(self.process, quit)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Input:
    """The player's hands on the test's X server."""

    def __init__(self, display, xprobe, artefacts):
        self.env = dict(os.environ, DISPLAY=display)
        self.xprobe = xprobe
        self.artefacts = artefacts
        self._shots = 0

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env,
                              capture_output=True).returncode == 0

    def click_at(self, x, y):
        self.xdotool("mousemove", "--sync", x, y, "click", "1")

    def keys(self, xid, *keys):
        if self.xdotool("windowfocus", "--sync", xid):
            self.xdotool("key", "--delay", "15", *keys)

    def request_close(self, xid):
        """What a window manager sends when the player clicks the close box."""
        done = subprocess.run([self.xprobe, "close", str(xid)], env=self.env, capture_output=True,
                              text=True)
        if done.returncode != 0:
            raise Failure(f"xprobe close: {done.stderr.strip()}")

    def screenshot(self, label):
        self._shots += 1
        path = os.path.join(self.artefacts, f"{self._shots:02d}-{label}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)
        return path


class WineWindow:
    """The game window for Player: its places and menu entries, clicked
    where Windows says they are."""

    def __init__(self, probe, hands):
        self.probe = probe
        self.hands = hands
        self.view = probe.wait_game()

    @property
    def id(self):
        return self.view.xid

    def look(self):
        self.view = self.probe.snapshot().game() or self.view
        return self.view

    def click_place(self, place):
        self.hands.click_at(*self.look().centre_of(place_id(place)))

    def menu_entry_centre(self, entry):
        left, top, right, bottom = self.look().menu()[entry]["rect"]
        return (left + right) // 2, (top + bottom) // 2

    # What Player reads of the menu bar: where each entry's caption lies.
    menu_height = 0

    def menu_entry_spans(self):
        return [(item["rect"][0], item["rect"][2]) for item in self.look().menu()]

    def click_menu(self, entry, centres=None):
        self.hands.click_at(*self.menu_entry_centre(entry))

    def request_close(self):
        self.hands.request_close(self.id)


class WineScreen:
    """The message boxes and menus of the game for Player."""

    def __init__(self, probe, hands):
        self.probe = probe
        self.hands = hands

    def wait_message_box(self, window, timeout=10.0, aside=False):
        return self.probe.wait(lambda s: (s.boxes() or [None])[0], "a message box", timeout)

    def wait_closed(self, box, timeout=5.0):
        self.probe.wait(lambda s: all(b.hwnd != box.hwnd for b in s.boxes()),
                        "the message box closed", timeout)

    def keys(self, xid, *keys):
        self.hands.keys(xid, *keys)

    def click_at(self, x, y):
        self.hands.click_at(x, y)

    def screenshot(self, label):
        return self.hands.screenshot(label)


class WinePlayer(Player):
    """The end-to-end tests' player on the Windows program: menus by mouse,
    message boxes by Return, each box checked against the message the trace
    says the game showed."""

    def __init__(self, probe, hands, program):
        window = WineWindow(probe, hands)
        super().__init__(WineScreen(probe, hands), window, program)

    def last_message(self, timeout=5.0):
        """The text of the last message line of the trace, once there is one."""
        self.program.wait_line(lambda t: t.startswith("message "), 0, timeout=timeout)
        messages = [t for t in self.program.lines() if t.startswith("message ")]
        return messages[-1][len("message "):]

    def choose(self, entry, index, checked_line):
        mark = self.program.count()
        self.window.click_menu(entry)
        item = self.window.probe.wait(lambda s: _shown_item(s, entry, index),
                                      f"item {index} of menu entry {entry}", timeout=10)
        self.screen.click_at(*item)
        self.program.wait_line(checked_line, mark, timeout=10)
        self.answer_box()

    def start(self):
        mark = self.program.count()
        self.window.click_menu(MENU_START)
        return self.program.wait_line("mnuSTART disabled", mark, timeout=10)

    def answer_box(self):
        """Checks the open box against the last message of the trace and
        closes it with Return."""
        box = self.screen.wait_message_box(self.window)
        # The trace line comes before the box; its reader may lag a moment.
        errors = []

        def matches():
            try:
                box.check(self.last_message())
                return True
            except Failure as error:
                errors[:] = [error]
                return False

        wait_until(matches, lambda: str(errors[0]), interval=0.05)
        self.screen.keys(box.id, "Return")
        self.screen.wait_closed(box)


def _shown_item(snapshot, entry, index):
    game = snapshot.game()
    if game is None:
        return None
    items = game.menu()[entry].get("items") or []
    if index >= len(items) or items[index]["rect"] is None:
        return None
    left, top, right, bottom = items[index]["rect"]
    return (left + right) // 2, (top + bottom) // 2

