#!/usr/bin/env python3
"""The window's Japanese drawn with one Japanese face, as on a desktop that
has only the face one of the package's font choices brought: fontconfig
sees a Latin face and that one, with the system's own rules. The yellow
captions of the counter panel (the labels' own font) and the menu bar (the
application's font) must show glyphs, not the empty boxes a face without
them draws, and the program must not warn that it found no Japanese font.
With --expect-boxes and the Latin face alone, the same look must find the
boxes, so that it is known to see them."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))

from harness import SKIPPED, arguments, log, require, run_test  # noqa: E402
from linux_game import desktop, launch  # noqa: E402

LATIN_FACE = "/usr/share/fonts/truetype/dejavu"
FONTS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
{dirs}
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""
NO_JAPANESE_FONT = "porukamin: no Japanese font found"

# The captions 正 解 数 and ﾌﾟﾚｲ回数, in logical pixels: yellow on black.
CAPTIONS = ((208, 152, 81, 33), (208, 192, 89, 33))
FACE_SUFFIXES = (".ttf", ".otf", ".ttc")


def ink_mask(picture, rect, is_ink):
    x, y, width, height = rect
    pixels = picture.area(x, y, width, height)
    return [[is_ink(pixels[row * width + col]) for col in range(width)] for row in range(height)]


def yellow(pixel):
    red, green, blue = pixel
    return red > 96 and green > 96 and blue < 64


def dark(pixel):
    return max(pixel) < 100


def glyph_runs(mask):
    """The ink split at empty columns: each run as the mask of its columns,
    cut to the rows that hold ink."""
    width = len(mask[0]) if mask else 0
    inked = [any(row[col] for row in mask) for col in range(width)]
    runs, start = [], None
    for col in range(width + 1):
        if col < width and inked[col]:
            start = col if start is None else start
        elif start is not None:
            rows = [row[start:col] for row in mask if any(row[start:col])]
            runs.append(rows)
            start = None
    return runs


def is_box(run, line_height):
    """Empty boxes, one or several side by side (a face draws a character
    it lacks so, and the boxes of a menu entry touch): top and bottom edges
    nearly all ink, and between them every column either empty or a wall
    from edge to edge. A glyph has strokes that end inside (回 and 日 do;
    ﾟ is too small to count)."""
    height, width = len(run), len(run[0])
    if height < max(5, line_height // 2) or width < 4:
        return False
    top = sum(run[0][c] or run[1][c] for c in range(width))
    bottom = sum(run[-1][c] or run[-2][c] for c in range(width))
    if min(top, bottom) < 0.9 * width:
        return False
    inner = range(2, height - 2)
    plain = 0
    for col in range(width):
        inked = sum(run[r][col] for r in inner)
        plain += inked == 0 or inked >= 0.9 * len(inner)
    return plain >= 0.95 * width


def boxes_in(picture, rect, is_ink):
    """(number of glyph runs, number of them that are boxes) in rect."""
    runs = glyph_runs(ink_mask(picture, rect, is_ink))
    line_height = max((len(run) for run in runs), default=0)
    return len(runs), sum(1 for run in runs if is_box(run, line_height))


def looks(window, picture):
    """What each text shows: (name, runs, boxes)."""
    found = []
    for rect in CAPTIONS:
        found.append(("caption", *boxes_in(picture, window.rect(*rect), yellow)))
    bar = (0, 0, picture.width, window.menu_height)
    found.append(("menu bar", *boxes_in(picture, bar, dark)))
    return found


def face_config(scratch, face_dir):
    dirs = [LATIN_FACE] + ([face_dir] if face_dir else [])
    path = os.path.join(scratch, "fonts.conf")
    with open(path, "w") as out:
        out.write(FONTS.format(dirs="\n".join(f"  <dir>{d}</dir>" for d in dirs),
                               cache=os.path.join(scratch, "font-cache")))
    return path


def body(args):
    if args.face_dir:
        faces = [n for n in os.listdir(args.face_dir)] if os.path.isdir(args.face_dir) else []
        if not any(n.lower().endswith(FACE_SUFFIXES) for n in faces):
            log(f"no face installed in {args.face_dir}")
            raise SystemExit(SKIPPED)
    with desktop(args) as place:
        scratch = place.started_here
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        environment = {"FONTCONFIG_FILE": face_config(scratch, args.face_dir), "HOME": home,
                       "XDG_CACHE_HOME": os.path.join(home, ".cache")}
        with launch(args, place, window_timeout=30, name="faces",
                    environment=environment) as g:
            window = g.window
            picture = window.grab()
            g.screen.screenshot("window")
            window.request_close()
            g.program.require_clean_exit(15, "on its close box")
        with open(os.path.join(args.artefacts, "faces.stderr.txt"), encoding="utf-8") as err:
            warned = NO_JAPANESE_FONT in err.read()

    found = looks(window, picture)
    for name, runs, boxes in found:
        log(f"{name}: {runs} glyph runs, {boxes} of them boxes")
    require(all(runs > 0 for _, runs, _ in found), f"a text drew no ink: {found}")
    if args.expect_boxes:
        require(warned, "with a Latin face only, no warning of the missing Japanese font")
        require(all(boxes > 0 for _, _, boxes in found),
                f"with a Latin face only, the look found no boxes: {found}")
    else:
        require(not warned, f"the program found no Japanese font in {args.face_dir}")
        require(all(boxes == 0 for _, _, boxes in found),
                f"with {args.face_dir}, texts show boxes: {found}")


def extra(parser):
    choice = parser.add_mutually_exclusive_group(required=True)
    choice.add_argument("--face-dir", help="the folder of the one Japanese face")
    choice.add_argument("--expect-boxes", action="store_true",
                        help="the Latin face only: the look must find boxes")


if __name__ == "__main__":
    run_test(body, arguments(extra))
