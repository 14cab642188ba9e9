"""One tab of the browser with the game's page in it: its trace (console
lines under ?trace), its network log, what it shows (the DOM as laid out,
the accessibility tree), and input by trusted mouse and key events."""

import base64
import json
import time
from dataclasses import dataclass

from harness import Failure, wait_until
from program import ANNOUNCE, wait_line_in

TRACE_PREFIX = "porukamin.trace: "
MARK_PREFIX = "porukamin-test: "


@dataclass
class TraceLine:
    read_at: float  # time.monotonic() when the test got it
    page_at: float  # the console's own time stamp, in seconds
    text: str


# Input.dispatchKeyEvent fields by key name: (key, code, virtual key code, text).
_KEYS = {
    "Return": ("Enter", "Enter", 13, "\r"),
    "space": (" ", "Space", 32, " "),
    "Escape": ("Escape", "Escape", 27, ""),
    "Tab": ("Tab", "Tab", 9, ""),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "F2": ("F2", "F2", 113, ""),
    "F10": ("F10", "F10", 121, ""),
    "Alt": ("Alt", "AltLeft", 18, ""),
    "Home": ("Home", "Home", 36, ""),
    "End": ("End", "End", 35, ""),
}
_KEYS["plus"] = ("=", "Equal", 187, "=")  # the + of a US keyboard, unshifted
_KEYS["minus"] = ("-", "Minus", 189, "-")
for _digit in "012345":
    _KEYS[_digit] = (_digit, f"Digit{_digit}", 48 + int(_digit), _digit)
for _digit in "12345":
    _KEYS[f"KP_{_digit}"] = (_digit, f"Numpad{_digit}", 96 + int(_digit), _digit)
_MODIFIERS = {"Alt": 1, "Ctrl": 2, "Meta": 4, "Shift": 8}


class Page:
    """The tab of one session of a Browser."""

    def __init__(self, browser, name="page"):
        self.browser = browser
        self.name = name
        self.target, self.session = browser.new_tab()
        self._lines = []  # the game's calls
        self._all = []  # with what the screen reader was told ("announce ...") among them
        self.console = []  # every other console text
        self.errors = []  # exceptions thrown by the page's scripts
        self.requests = []  # every URL the page asked for
        self._marks = []  # (name, trace lines before it) of the test's own marks
        self._loaded = 0
        browser.listen(self._event)
        for domain in ("Runtime", "Page", "Network", "Log", "DOM", "Accessibility"):
            self.send(f"{domain}.enable")
        self.send("Page.setLifecycleEventsEnabled", {"enabled": True})

    def send(self, method, params=None, timeout=20):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    # -- events (on the browser's reader thread, its lock held)

    def _event(self, now, session, method, params):
        if session != self.session:
            return
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_console_text(arg) for arg in params.get("args", []))
            if text.startswith(MARK_PREFIX):
                self._marks.append((text[len(MARK_PREFIX):], len(self._lines)))
            elif text.startswith(TRACE_PREFIX):
                plain = text[len(TRACE_PREFIX):].replace("\\r\\n", "\n")
                line = TraceLine(now, params.get("timestamp", 0) / 1000, plain)
                self._all.append(line)
                if not plain.startswith(ANNOUNCE):
                    self._lines.append(line)
            else:
                self.console.append(text)
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.errors.append(details.get("exception", {}).get("description") or details["text"])
        elif method == "Network.requestWillBeSent":
            self.requests.append(params["request"]["url"])
        elif method == "Page.loadEventFired":
            self._loaded += 1

    # -- loading

    def open(self, url, ready="document.querySelector('#Form1') !== null", timeout=30):
        """Loads url and waits until the page is loaded and ready holds."""
        with self.browser.lock:
            loads = self._loaded
        reply = self.send("Page.navigate", {"url": url})
        if reply.get("errorText"):
            raise Failure(f"{self.name}: {url} did not load: {reply['errorText']}")
        self.browser.wait_for(lambda: self._loaded > loads, f"the load of {url}", timeout)
        self.wait_until(ready, f"the page ready ({ready})", timeout)

    # -- the page's script

    def eval(self, expression, timeout=20):
        reply = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                               "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in reply:
            raise Failure(f"{self.name}: {expression!r} threw "
                          f"{reply['exceptionDetails'].get('exception', {}).get('description')}")
        return reply["result"].get("value")

    def wait_until(self, expression, what, timeout=10, interval=0.03):
        """Polls a JavaScript condition until it is truthy; returns its value."""
        return wait_until(lambda: self.eval(expression),
                          lambda: f"{self.name}: {what} did not happen in {timeout} s "
                                  f"(last trace lines: {self.lines()[-8:]})", timeout, interval)

    # -- the trace

    def lines(self):
        with self.browser.lock:
            return [line.text for line in self._lines]

    def trace(self):
        with self.browser.lock:
            return list(self._lines)

    def full_trace(self):
        """The trace with the announcements to the screen reader in it."""
        with self.browser.lock:
            return list(self._all)

    def count(self):
        with self.browser.lock:
            return len(self._lines)

    def wait_line(self, wanted, start=0, timeout=30.0):
        """Index of the first trace line from start on that matches wanted
        (an exact text, a compiled regex or a predicate)."""
        def failure():
            tail = "\n  ".join(self.lines()[-12:])
            return (f"{self.name}: no trace line {wanted!r} from line {start} on; "
                    f"last lines:\n  {tail}\n  errors: {self.errors}")

        return wait_line_in(self._lines, wanted, start, timeout, self.browser.lock, failure,
                            hopeless=lambda: self.browser.closed)

    def mark_next_press(self, name):
        """Logs a mark to the console as the next mouse button goes down, before
        any handler of the page sees it; mark_index(name) then tells how many
        trace lines came before it."""
        self.eval(f"window.addEventListener('pointerdown', () => console.log("
                  f"{json.dumps(MARK_PREFIX + name)}), {{capture: true, once: true}})")

    def mark_now(self, name, state):
        """Logs a mark to the console now, after the page has handled every
        input sent before (the browser answers an input only once the page's
        handlers have run): mark_index(f"{name} {value}") then tells how many
        trace lines came before it, value being that of the JavaScript
        expression state at that moment."""
        self.eval(f"console.log({json.dumps(MARK_PREFIX + name + ' ')} + String({state}))")

    def mark_index(self, name, timeout=10):
        found = []

        def seen():
            found[:] = [index for mark, index in self._marks if mark == name]
            return bool(found)

        self.browser.wait_for(seen, f"the mark {name!r}", timeout)
        return found[0]

    def quiet_for(self, seconds):
        """The trace lines that came within seconds from now (waits them out)."""
        before = self.count()
        time.sleep(seconds)
        return self.lines()[before:]

    # -- what the page shows

    def state(self):
        """What a player sees, read from the laid-out page: each place's
        accessible name, the labels' texts with their visibility, the open
        message, the ended notice, the menu entries' states and the focus."""
        return self.eval(_STATE_SCRIPT)

    def centre(self, selector):
        box = self.eval(f"""(() => {{
            const e = document.querySelector({json.dumps(selector)});
            if (!e) return null;
            const r = e.getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2, r.width, r.height];
        }})()""")
        if not box or box[2] <= 0 or box[3] <= 0:
            raise Failure(f"{self.name}: {selector} is not on the page ({box})")
        return box[0], box[1]

    def ax_nodes(self):
        return self.send("Accessibility.getFullAXTree")["nodes"]

    def backend_ids(self, selectors):
        """The DOM backend node id of the element of each selector (None
        where there is none)."""
        root = self.send("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        ids = {}
        for selector in selectors:
            node = self.send("DOM.querySelector", {"nodeId": root, "selector": selector})["nodeId"]
            ids[selector] = (self.send("DOM.describeNode", {"nodeId": node})["node"]["backendNodeId"]
                             if node else None)
        return ids

    # -- input

    def click(self, selector):
        x, y = self.centre(selector)
        self.click_at(x, y)

    def click_at(self, x, y):
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": 1 if kind == "mousePressed" else 0,
                                                   "clickCount": 1})

    def keys(self, *names):
        """Presses and releases each key; a name may carry modifiers
        ("Shift+Tab")."""
        for name in names:
            self.key_down(name)
            self.key_up(name)

    def key_down(self, name, repeat=False):
        """The key goes down, or repeats as the keyboard repeats a key held
        down (the event's autoRepeat, the page's KeyboardEvent.repeat)."""
        key, code, vk, text, modifiers = _key(name)
        if name.split("+")[-1] == "Alt":
            modifiers |= _MODIFIERS["Alt"]
        # With Ctrl, Alt or Meta a key types nothing.
        typed = text and not modifiers & ~_MODIFIERS["Shift"]
        down = {"type": "keyDown" if typed else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk, "modifiers": modifiers,
                "autoRepeat": repeat}
        if typed:
            down.update(text=text, unmodifiedText=text)
        self.send("Input.dispatchKeyEvent", down)

    def key_up(self, name):
        key, code, vk, _, modifiers = _key(name)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": vk,
                                             "nativeVirtualKeyCode": vk, "modifiers": modifiers})

    def hold(self, name, seconds, every=0.033, until=None):
        """Holds the key down for seconds (or until until() holds), with the
        keyboard's repeats every so often, then lets it go; returns how many
        repeats were sent."""
        self.key_down(name)
        repeats = 0
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not (until and until()):
            time.sleep(every)
            self.key_down(name, repeat=True)
            repeats += 1
        self.key_up(name)
        return repeats

    def screenshot(self, path, clip=None, scale=1):
        params = {"format": "png", "captureBeyondViewport": False}
        if clip:
            params["clip"] = {**clip, "scale": scale}
        data = self.send("Page.captureScreenshot", params)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return path


def _key(name):
    *mods, base = name.split("+")
    key, code, vk, text = _KEYS[base]
    return key, code, vk, text, sum(_MODIFIERS[m] for m in mods)


_STATE_SCRIPT = r"""(() => {
  const shown = (e) => !!e && e.checkVisibility({visibilityProperty: true, opacityProperty: true})
                       && e.getClientRects().length > 0;
  const text = (id) => { const e = document.getElementById(id); return e ? e.innerText : null; };
  const places = {};
  for (let k = 0; k <= 5; k++) {
    const e = document.getElementById('Pic' + k);
    places[k] = e ? e.getAttribute('aria-label') : null;
  }
  const dialog = document.getElementById('message');
  const active = document.activeElement;
  const menus = {};
  for (const e of document.querySelectorAll('[role=menuitem],[role=menuitemradio]')) {
    menus[e.id] = {checked: e.getAttribute('aria-checked'),
                   disabled: e.getAttribute('aria-disabled') === 'true', shown: shown(e),
                   text: e.innerText};
  }
  const ended = document.getElementById('ended');
  return {
    places,
    mes: shown(document.getElementById('mes')) ? text('mes') : null,
    L01: text('L01'), L02: text('L02'), L1: text('L1'), L2: text('L2'),
    message: dialog && dialog.open ? {title: text('message-title'), text: text('message-text'),
                                      characters: document.getElementById('message-text')
                                        .textContent.replace(/\n/g, ''),
                                      ok: text('message-ok'),
                                      keyboard: dialog.contains(active)}
                                   : null,
    ended: shown(ended),
    restart: shown(document.getElementById('restart')),
    menus,
    focus: active ? (active.id || active.tagName) : null,
  };
})()"""


def _console_text(arg):
    if "value" in arg:
        return str(arg["value"])
    return arg.get("description", "")
