#!/usr/bin/env python3
"""The Windows program at a screen density above 96 DPI (the prefix's
LogPixels), as a player with a 125, 150 or 200 % display sees it:

- the client area is 417 × 266 pixels times the scale, every place 64 × 89
  (6255 × 3990 and 960 × 1330 twips, rounded to whole pixels at the scale);
- the card art is crisp and fills the place: each face of the deal, taken
  from the screen inside its place's frame (two pixels times the scale,
  rounded), is the SVG drawing rendered afresh at the size of that inner
  area, from the frame's inner corner to its far edges: not a smaller
  picture stretched, nor a larger one clipped at its right column or
  bottom row;
- no label's text is cut off: the ink of the prompt, the two captions and
  the two counters stays inside its window, clear of the right and lower
  edges that would cut it."""

import os
import subprocess

from harness import log, require, wait_until
from play_model import MEMORISE_TEXT, read_deal
from screen import MENU_SPEED, Picture
from win_screen import ids, place_id
from wine_game import arguments, game, run

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, os.pardir, os.pardir, "assets", "art")
CONVERT = "/usr/bin/convert"
CARD_WIDTH, CARD_HEIGHT, FRAME = 60, 85, 2
# Mean difference per channel (0..255) between the screen and the fresh
# render: the same picture drawn at the same place differs by nothing but
# rounding of its transparent edges.
CRISP_WITHIN = 0.75


def scaled(pixels, dpi):
    return (pixels * dpi + 48) // 96


def from_twips(twips, dpi):
    """The window's sizes are given in twips (1/1440 inch)."""
    return (twips * dpi + 720) // 1440


def screen_picture(g, label):
    """The whole screen as a Picture (and a PNG artefact)."""
    path = os.path.join(g.hands.artefacts, f"{label}.ppm")
    done = subprocess.run([g.hands.xprobe, "shot", "root", path], env=g.hands.env,
                          capture_output=True, text=True)
    require(done.returncode == 0, f"xprobe shot: {done.stderr.strip()}")
    g.hands.screenshot(label)
    return Picture(path)


def rendered(svg, width, height, folder):
    """The SVG drawing rendered at width × height, on the place's own green."""
    png = os.path.join(folder, f"{os.path.basename(svg)}-{width}x{height}.png")
    ppm = png[:-4] + ".ppm"
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", png, svg],
                   check=True)
    subprocess.run([CONVERT, png, "-background", "rgb(0,128,0)", "-flatten", ppm], check=True)
    return Picture(ppm)


def stretched(svg, width, height, folder):
    """The drawing at 96 DPI, stretched to width × height: what blurred art looks like."""
    small = os.path.join(folder, f"{os.path.basename(svg)}-small.png")
    ppm = os.path.join(folder, f"{os.path.basename(svg)}-stretched.ppm")
    subprocess.run(["rsvg-convert", "-w", str(CARD_WIDTH), "-h", str(CARD_HEIGHT), "-o", small,
                    svg], check=True)
    subprocess.run([CONVERT, small, "-background", "rgb(0,128,0)", "-flatten", "-resize",
                    f"{width}x{height}!", ppm], check=True)
    return Picture(ppm)


def difference(screen, left, top, picture, width, height):
    """The mean difference per channel of picture (width × height) from the
    screen at (left, top)."""
    total = 0
    for y in range(height):
        row = screen.area(left, top + y, width, 1)
        want = picture.area(0, y, width, 1)
        total += sum(abs(a - b) for p, q in zip(row, want) for a, b in zip(p, q))
    return total / (width * height * 3)


def check_sizes(view, dpi):
    width, height = view.client_size()
    want = (from_twips(6255, dpi), from_twips(3990, dpi))
    require((width, height) == want, f"at {dpi} DPI the client area is {width} × {height}, "
            f"not {want[0]} × {want[1]}")
    log(f"client area {width} × {height}; GetDpiForWindow from beside it: {view.data['dpi']}")
    for k in range(6):
        left, top, right, bottom = view.child(place_id(k))["rect"]
        size = (right - left, bottom - top)
        require(size == (from_twips(960, dpi), from_twips(1330, dpi)),
                f"Pic{k} is {size[0]} × {size[1]} at {dpi} DPI")


def save_crop(picture, at, width, height, path):
    """What the screen shows where the card lies, for a look by eye."""
    x, y = at
    with open(path, "wb") as out:
        out.write(f"P6 {width} {height} 255\n".encode())
        out.write(picture.crop_bytes((x, y, width, height)))


def covered(rect, boxes):
    left, top, right, bottom = rect
    return any(l < right and left < r and t < bottom and top < b
               for l, t, r, b in (box.data["outer"] for box in boxes))


def check_art(g, view, picture, faces, dpi, folder, boxes):
    frame = scaled(FRAME, dpi)
    x0, y0 = view.client_origin()
    seen = 0
    for place, value in faces.items():
        left, top, right, bottom = view.child(place_id(place))["rect"]
        # What the frame leaves of the place: the card's whole picture.
        width, height = right - left - 2 * frame, bottom - top - 2 * frame
        if covered((x0 + left, y0 + top, x0 + right, y0 + bottom), boxes):
            continue  # under the message box
        seen += 1
        svg = os.path.join(ART, f"number{value}.svg")
        at = (x0 + left + frame, y0 + top + frame)
        save_crop(picture, at, width, height, os.path.join(folder, f"Pic{place}-on-screen.ppm"))
        fresh = difference(picture, *at, rendered(svg, width, height, folder), width, height)
        blurred = difference(picture, *at, stretched(svg, width, height, folder), width, height)
        log(f"Pic{place} (number {value}) at {dpi} DPI: {fresh:.2f} from a fresh render, "
            f"{blurred:.2f} from the 96 DPI picture stretched")
        require(fresh <= CRISP_WITHIN and 2 * fresh < blurred,
                f"Pic{place}'s art at {dpi} DPI is not the drawing rendered at {width} × "
                f"{height}: {fresh:.2f} from it per channel ({blurred:.2f} from a stretched one)")
    require(seen, "the message box hides every face of the deal")


def label_ink(view, picture):
    """For each label: its text, its size and the last column and row its
    ink reaches (None without ink)."""
    x0, y0 = view.client_origin()
    found = {}
    for name in ("kGuessPrompt", "kHitsCaption", "kPlaysCaption", "kHitsCounter", "kPlaysCounter"):
        child = view.child(ids()[name])
        left, top, right, bottom = child["rect"]
        area = picture.area(x0 + left, y0 + top, right - left, bottom - top)
        counts = {}
        for pixel in area:
            counts[pixel] = counts.get(pixel, 0) + 1
        ground = max(counts, key=counts.get)
        width = right - left
        inked = [(i % width, i // width) for i, p in enumerate(area)
                 if max(abs(a - b) for a, b in zip(p, ground)) > 96]
        reach = (max(x for x, _ in inked), max(y for _, y in inked)) if inked else None
        found[name] = (child["text"], (width, bottom - top), reach)
    return found


def check_labels(g, view, dpi):
    """Once every label is drawn: no ink at its right or lower edge."""
    blank = []

    def drawn():
        inks = label_ink(view, screen_picture(g, f"prompt-at-{dpi}-dpi"))
        blank[:] = [name for name, (_, _, reach) in inks.items() if reach is None]
        return None if blank else inks

    inks = wait_until(drawn, lambda: f"labels that never showed their text: {blank}", timeout=10,
                      interval=0.1)
    for name, (text, (width, height), (right, bottom)) in inks.items():
        log(f"{name} {text!r}: ink to column {right} of {width}, row {bottom} of {height}")
        require(right < width - 1 and bottom < height - 1,
                f"{name} ({text!r}) is cut off: its ink reaches column {right} and row "
                f"{bottom} of its {width} × {height} window")


def body(args):
    dpi = args.dpi
    with game(args, dpi=dpi) as g:
        player = g.player()
        view = g.probe.snapshot().game()
        check_sizes(view, dpi)
        player.choose(MENU_SPEED, 2, "mnuSOKU(2) checked")
        start = player.start()
        memorise = g.program.wait_line("message " + MEMORISE_TEXT, start, timeout=15)
        faces = read_deal(g.program.lines()[start:memorise + 1], faces="numbers")
        boxes = g.probe.wait(lambda s: s.boxes(), "the memorise box")
        picture = screen_picture(g, f"faces-at-{dpi}-dpi")
        check_art(g, view, picture, faces, dpi, g.hands.artefacts, boxes)
        place, prompt = player.to_prompt(start)
        view = g.probe.wait(lambda s: s.game() if s.game().visible("kGuessPrompt") else None,
                            "the prompt", timeout=10)
        check_labels(g, view, dpi)
        player.window.request_close()
        g.program.require_clean_exit(15, "on close")


def extra(parser):
    parser.add_argument("--dpi", type=int, required=True)


if __name__ == "__main__":
    run(body, arguments(extra))
