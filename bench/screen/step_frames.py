"""From the game's steps to the frames that show them: the trace's picture
steps (`Pic3 P08`, `prompt shown`) against what the screen showed of each
place, as a watcher outside the program saw it change.

What a look is on the screen is learnt from the play itself: a step that
holds a while leaves its place showing one picture (its pixels' hash) until
the next step there, and a picture is the look whose steps left it most
often in that kind of place (a lost step leaves the look before it, which
that look's own steps leave more often). A step is then shown at
the first frame after it whose picture is its look, and lost when its place
goes on to the next look (or the watch ends) first."""

import bisect
import re
import statistics
from dataclasses import dataclass

# A step that the game replaces on the same place sooner than this was never
# meant to be seen: the game asks only that a picture be on the screen
# before the pause after it ends.
HELD_MS = 20.0
# A frame this much before its step's time stamp still counts as its frame:
# the program's stamps are whole milliseconds.
SLACK_MS = 1.5

_PICTURE = re.compile(r"^Pic(\d) P(\d\d)$")
_PROMPT = re.compile(r"^prompt (shown|hidden)$")


@dataclass
class Step:
    at_ms: float  # on the watcher's clock
    area: str  # Pic0..Pic5, mes
    key: str  # the stock number, or shown/hidden
    text: str
    held: bool = True
    delay_ms: float | None = None  # to its first frame; None when never shown
    changes: bool = True  # False when the place showed that look already
    watched: bool = True  # False when the step came before the first frame watched
    on_the_way: int = 0  # other pictures the place showed between the step and its look


def step_of(at_ms, text):
    """The step a trace line makes, or None for a line that changes no
    picture."""
    picture = _PICTURE.match(text)
    if picture:
        return Step(at_ms, f"Pic{picture.group(1)}", picture.group(2), text)
    prompt = _PROMPT.match(text)
    if prompt:
        return Step(at_ms, "mes", prompt.group(1), text)
    return None


def kind_of(area):
    """Places of one kind show a look with the same pixels."""
    return {"Pic0": "target", "mes": "prompt"}.get(area, "table")


class Changes:
    """What one area showed: (time, hash) each time its pixels changed, the
    first entry what it showed at the first frame."""

    def __init__(self, changes):
        self.changes = sorted(changes)
        self.times = [at for at, _ in self.changes]

    def at(self, ms):
        """The hash shown at ms (the last change at or before it)."""
        index = bisect.bisect_right(self.times, ms) - 1
        return self.changes[index][1] if index >= 0 else None

    def after(self, ms):
        return self.changes[bisect.bisect_left(self.times, ms):]


def attribute(steps, watched, end_ms):
    """Fills in each step's delay_ms (None when lost), held and changes.
    steps: Step list in trace order; watched: {area: Changes}; end_ms: the
    end of the watch. Returns the looks learnt, {(kind, key): set of hashes}."""
    by_area = {}
    for step in steps:
        by_area.setdefault(step.area, []).append(step)
    left = {}  # (kind, hash) -> {key: how many held steps of that key left it}
    for area, own in by_area.items():
        changes = watched.get(area)
        for index, step in enumerate(own):
            following = own[index + 1].at_ms if index + 1 < len(own) else end_ms
            step.held = following - step.at_ms >= HELD_MS
            step.changes = index == 0 or own[index - 1].key != step.key
            if step.held and changes:
                settled = changes.at(following - SLACK_MS)
                counts = left.setdefault((kind_of(area), settled), {})
                counts[step.key] = counts.get(step.key, 0) + 1
    # A picture is the look of the key whose steps left it most often: a
    # lost step leaves the picture of the look before it, which that look's
    # own steps left more often.
    looks = {}
    for (kind, shown), counts in left.items():
        ranked = sorted(counts.items(), key=lambda item: item[1], reverse=True)
        if len(ranked) == 1 or ranked[0][1] > ranked[1][1]:
            looks.setdefault((kind, ranked[0][0]), set()).add(shown)
    for area, own in by_area.items():
        changes = watched.get(area)
        for index, step in enumerate(own):
            if not changes or not step.changes:
                continue
            look = looks.get((kind_of(area), step.key), set())
            before = changes.at(step.at_ms - SLACK_MS)
            if before is None:
                step.watched = False
                continue
            if before in look:
                step.changes = False  # it showed that look already
                continue
            later = next((s for s in own[index + 1:] if s.key != step.key), None)
            later_look = looks.get((kind_of(area), later.key), set()) if later else set()
            for at, shown in changes.after(step.at_ms - SLACK_MS):
                if shown in look:
                    step.delay_ms = at - step.at_ms
                    break
                # The next look once the next step has come: this one was
                # skipped. (Before it, the same picture is only a paint
                # half done, such as the ground of an empty place.)
                if shown in later_look and at >= later.at_ms - SLACK_MS:
                    break
                step.on_the_way += 1
    return looks


def counted_steps(steps):
    """The steps whose picture the screen had to show: watched, changing
    what their place showed, and held."""
    return [s for s in steps if s.watched and s.changes and s.held]


def figures(steps, prefix=""):
    """key=value figures of the counted steps: how many, how many never
    shown, how many showed something else on the way to their look (a paint
    seen half done), the delay to the first frame (median, 90th percentile,
    largest, smallest)."""
    counted = counted_steps(steps)
    delays = sorted(s.delay_ms for s in counted if s.delay_ms is not None)
    lost = [s for s in counted if s.delay_ms is None]
    out = {f"{prefix}steps": len(counted), f"{prefix}lost": len(lost),
           f"{prefix}unheld": sum(1 for s in steps if s.changes and s.watched and not s.held),
           f"{prefix}unwatched": sum(1 for s in steps if not s.watched),
           f"{prefix}shown_half_done": sum(1 for s in counted if s.on_the_way)}
    if delays:
        out.update({
            f"{prefix}delay_ms_median": f"{statistics.median(delays):.2f}",
            f"{prefix}delay_ms_p90": f"{delays[int(0.9 * (len(delays) - 1))]:.2f}",
            f"{prefix}delay_ms_max": f"{delays[-1]:.2f}",
            f"{prefix}delay_ms_min": f"{delays[0]:.2f}",
            f"{prefix}within_frame": sum(1 for d in delays if d <= 1000 / 60),
        })
    return out


def step_table(steps):
    """One line a step: its time, its text, its delay or 'lost'."""
    rows = []
    for step in steps:
        if not step.watched:
            state = "before the first frame"
        elif not step.changes:
            state = "no change"
        elif step.delay_ms is None:
            state = "LOST" if step.held else "not held"
        else:
            state = f"{step.delay_ms:8.2f} ms"
            if step.on_the_way:
                state += f", after {step.on_the_way} other picture(s)"
        rows.append(f"{step.at_ms:12.3f}  {step.text:16} {state}")
    return "\n".join(rows) + "\n"
