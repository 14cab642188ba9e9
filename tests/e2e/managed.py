"""The screen as the end-to-end tests see it under a window manager: the
program's windows are framed (children of the window manager's frames, no
longer of the root), so they are found through xdotool and measured with
xwininfo and xprop, frame included."""

import re
import subprocess
from dataclasses import dataclass

from harness import Failure, wait_until
from screen import Screen, WindowInfo, title


@dataclass
class Frame:
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def intersects(self, other):
        return (self.x < other.right and other.x < self.right and self.y < other.bottom
                and other.y < self.bottom)

    def inside(self, other):
        return (other.x <= self.x and other.y <= self.y and self.right <= other.right
                and self.bottom <= other.bottom)


class ManagedScreen(Screen):
    """Screen for a display with a window manager: windows() and
    wait_closed() find framed windows; the rest is Screen's."""

    def _run(self, *args):
        return subprocess.run(list(map(str, args)), env=self.env, capture_output=True,
                              text=True).stdout

    def root_property(self, name):
        """The numbers of a property of the root window (none where unset)."""
        found = self._run("xprop", "-root", name)
        return [int(v) for v in re.findall(r"-?\d+", found.split("=", 1)[1])] if "=" in found else []

    def windows(self):
        found = []
        for wid in self._run("xdotool", "search", "--onlyvisible", "--name", f"^{title()}$").split():
            info = self._run("xwininfo", "-id", wid)
            fields = {key: int(value) for key, value in re.findall(
                r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)",
                info, re.MULTILINE)}
            if len(fields) != 4 or "IsViewable" not in info:
                continue  # gone or unmapped meanwhile
            owner = re.search(r"window id # (0x[0-9a-f]+)",
                              self._run("xprop", "-id", wid, "WM_TRANSIENT_FOR"))
            found.append(WindowInfo(int(wid), fields["Absolute upper-left X"],
                                    fields["Absolute upper-left Y"], fields["Width"],
                                    fields["Height"], int(owner.group(1), 16) if owner else 0))
        return found

    def frame(self, window):
        """The window's outer rectangle on the screen, with the frame the
        window manager drew around it."""
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)",
                            self._run("xprop", "-id", window.id, "_NET_FRAME_EXTENTS"))
        if extents is None:
            raise Failure(f"window {window.id} has no frame extents")
        left, right, top, bottom = map(int, extents.groups())
        return Frame(window.x - left, window.y - top, window.width + left + right,
                     window.height + top + bottom)

    def visible(self, window_id):
        return any(w.id == window_id for w in self.windows())

    def user_time(self, window_id):
        """The time of the last press or key the program took in the window
        (_NET_WM_USER_TIME, which Qt sets as it handles one), or None. Where
        the window manager supports it (icewm), Qt keeps the time on a window
        of its own that the window names (_NET_WM_USER_TIME_WINDOW)."""
        own = re.search(r"# (0x[0-9a-f]+)",
                        self._run("xprop", "-id", window_id, "_NET_WM_USER_TIME_WINDOW"))
        holder = own.group(1) if own else window_id
        found = re.search(r"= (\d+)", self._run("xprop", "-id", holder, "_NET_WM_USER_TIME"))
        return int(found.group(1)) if found else None

    def active(self):
        """The window manager's active window (_NET_ACTIVE_WINDOW)."""
        found = re.search(r"# (0x[0-9a-f]+)", self._run("xprop", "-root", "_NET_ACTIVE_WINDOW"))
        return int(found.group(1), 16) if found else 0

    def focused(self):
        text = self._run("xdotool", "getwindowfocus").strip()
        return int(text) if text.isdigit() else 0

    def wait_closed(self, box, timeout=5.0):
        wait_until(lambda: not self.visible(box.id), "a message box stayed open", timeout)
