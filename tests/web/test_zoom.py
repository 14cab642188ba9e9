#!/usr/bin/env python3
"""The page at 100, 150 and 200 % (the device scale factor a zoomed browser
or a dense screen gives): no text cut off (each label, menu entry, menu
item and message text fits its box: scroll size within client size, the
text's own box inside the element's and the window's), and the art crisp:
a label that clips may cut no ink of its text; a screenshot of each place's picture against a fresh render of its SVG
file at that scale (rsvg-convert): the same picture, as sharp as the
render, where the same art drawn at 100 % and scaled up is clearly not."""

import os
import subprocess
from urllib.parse import unquote, urlparse

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import Failure, arguments, game_page, log, require, require_no_errors, run_test
from pixels import aligned_difference, read_png, scaled_smoothly, sharpness
from play_model import MEMORISE_TEXT
from series_player import SeriesPlayer
from served_site import PREFIX

SCALES = (1, 1.5, 2)
SAME_PICTURE = 6.0  # mean difference per channel, out of 255: anti-aliasing only
SHARP_ENOUGH = 0.8  # share of the fresh render's sharpness

FITS = r"""((selectors) => {
  const frame = document.getElementById('Form1').getBoundingClientRect();
  const out = [];
  const unmatched = selectors.filter((selector) => !document.querySelector(selector));
  for (const selector of selectors) {
    for (const e of document.querySelectorAll(selector)) {
      if (!e.checkVisibility() || !e.innerText.trim()) continue;
      const box = e.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(e);
      const text = range.getBoundingClientRect();
      const within = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 &&
                               a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
      // Wider than its box (cut, or spilling over a neighbour), wrapped onto
      // more lines than it has, or out of the window. How high the line box stands
      // over a clipped label is judged by its ink (ink_cut).
      const across = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5;
      const wide = e.scrollWidth > e.clientWidth + 1 || !across(text, box);
      const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
      const inFrame = !document.getElementById('Form1').contains(e) || within(text, frame);
      if (wide || lines > e.innerText.split('\n').length || !inFrame) {
        out.push({id: e.id || selector, text: e.innerText, scroll: [e.scrollWidth, e.scrollHeight],
                  client: [e.clientWidth, e.clientHeight],
                  box: [box.left, box.top, box.right, box.bottom],
                  textBox: [text.left, text.top, text.right, text.bottom]});
      }
    }
  }
  return {cut: out, unmatched};
})"""

LABELS = ["#mes", "#L01", "#L02", "#L1", "#L2", "#menubar > .entry > [role=menuitem]"]

ART = r"""((id) => {
  const place = document.getElementById(id);
  const img = place.tagName === 'IMG' ? place : place.querySelector('img');
  let url, box;
  if (img && img.currentSrc) {
    url = img.currentSrc;
    const r = img.getBoundingClientRect();
    box = [r.x + img.clientLeft, r.y + img.clientTop, img.clientWidth, img.clientHeight];
  } else {
    for (const e of [place, ...place.querySelectorAll('*')]) {
      const m = /url\("?([^")]*)"?\)/.exec(getComputedStyle(e).backgroundImage);
      if (m) {
        url = new URL(m[1], document.baseURI).href;
        const r = e.getBoundingClientRect();
        box = [r.x + e.clientLeft, r.y + e.clientTop, e.clientWidth, e.clientHeight];
        break;
      }
    }
  }
  let ground = 'rgb(255, 255, 255)';
  for (let e = img || place; e; e = e.parentElement) {
    const c = getComputedStyle(e).backgroundColor;
    if (c !== 'rgba(0, 0, 0, 0)' && c !== 'transparent') { ground = c; break; }
  }
  return {url, box, ground};
})"""


INK_MARGIN = 6  # CSS pixels around a label where clipped ink would show


def check_text_fits(page, selectors, what):
    found = page.eval(f"{FITS}({selectors!r})")
    require(not found["unmatched"], f"{what}: nothing on the page matches {found['unmatched']}")
    require(not found["cut"], f"{what}: text cut off or spilling: {found['cut']}")


def ink_cut(page, selector, artefacts, tag):
    """The pixels around a label that change when its box stops clipping: ink
    of its text that the box cuts off. 0 when the text fits."""
    box = page.eval(f"""(() => {{
        const e = document.querySelector('{selector}');
        if (!e.checkVisibility() || !e.innerText.trim()) return null;
        const r = e.getBoundingClientRect();
        return [r.x, r.y, r.width, r.height, getComputedStyle(e).overflow];
    }})()""")
    if not box or box[4] == "visible":
        return 0
    x, y, w, h, _ = box
    clip = {"x": x - INK_MARGIN, "y": y - INK_MARGIN, "width": w + 2 * INK_MARGIN,
            "height": h + 2 * INK_MARGIN}
    name = selector.strip("#")
    clipped = read_png(page.screenshot(os.path.join(artefacts, f"{name}-{tag}.png"), clip))
    page.eval(f"document.querySelector('{selector}').style.setProperty('overflow', 'visible', "
              "'important')")
    try:
        free = read_png(page.screenshot(os.path.join(artefacts, f"{name}-{tag}-unclipped.png"),
                                        clip))
    finally:
        page.eval(f"document.querySelector('{selector}').style.removeProperty('overflow')")
    return sum(a != b for ra, rb in zip(clipped.pixels, free.pixels) for a, b in zip(ra, rb))


def check_ink(page, artefacts, scale, what):
    for selector in ("#mes", "#L01", "#L02", "#L1", "#L2"):
        cut = ink_cut(page, selector, artefacts, f"{scale:g}x-{what.replace(' ', '-')}")
        require(cut == 0, f"at {scale:g}x, {what}: {selector} cuts off {cut} pixels of its text")


def check_submenus(page, scale):
    for entry, first in (("mnuGARA", "mnuE0"), ("mnuKAZU", "mnuMAI0"), ("mnuSPEED", "mnuSOKU0"),
                         ("mnuHELP", "mnuASOBI")):
        page.click(f"#{entry}")
        page.wait_until(f"document.getElementById('{first}').checkVisibility()",
                        f"the submenu of {entry}", 5)
        check_text_fits(page, ["[role=menu] [role^=menuitem]"], f"at {scale:g}x, menu {entry}")
        page.keys("Escape")
        page.wait_until(f"!document.getElementById('{first}').checkVisibility()",
                        f"the submenu of {entry} closed", 5)


def check_art(page, folder, artefacts, place, scale):
    art = page.eval(f"{ART}('Pic{place}')")
    require(art["url"] and art["box"], f"Pic{place} shows no picture: {art}")
    path = urlparse(art["url"]).path
    require(path.startswith(PREFIX) and path.endswith(".svg"),
            f"Pic{place} shows {art['url']}, not an SVG file of the site")
    svg = os.path.join(folder, unquote(path[len(PREFIX):]))
    x, y, w, h = art["box"]
    shot_path = page.screenshot(os.path.join(artefacts, f"Pic{place}-at-{scale:g}.png"),
                                clip={"x": x, "y": y, "width": w, "height": h})
    ground = tuple(int(v) for v in art["ground"][art["ground"].index("(") + 1:-1].split(",")[:3])
    shot = read_png(shot_path, ground)
    fresh_path = os.path.join(artefacts, f"Pic{place}-fresh-{scale:g}.png")
    subprocess.run(["rsvg-convert", "-w", str(shot.width), "-h", str(shot.height), svg,
                    "-o", fresh_path], check=True)
    fresh = read_png(fresh_path, ground)
    gap = aligned_difference(shot, fresh)
    require(gap <= SAME_PICTURE, f"at {scale:g}x Pic{place} differs from a render of "
                                 f"{os.path.basename(svg)} by {gap:.1f} per channel")
    sharp, wanted = sharpness(shot), sharpness(fresh)
    require(sharp >= SHARP_ENOUGH * wanted,
            f"at {scale:g}x Pic{place} is blurred: sharpness {sharp:.0f}, its render {wanted:.0f}")
    if scale > 1:
        one_path = os.path.join(artefacts, f"Pic{place}-one.png")
        subprocess.run(["rsvg-convert", "-w", str(round(w)), "-h", str(round(h)), svg,
                        "-o", one_path], check=True)
        blurry = sharpness(scaled_smoothly(read_png(one_path, ground), shot.width, shot.height))
        if blurry >= SHARP_ENOUGH * wanted:
            raise Failure(f"{os.path.basename(svg)} at {scale:g}x: a scaled-up picture is as sharp "
                          f"({blurry:.0f}) as a fresh render ({wanted:.0f}); the check cannot tell")
    return gap, sharp / wanted


class Faults:
    """Every fault of every scale, so that one does not hide the others."""

    def __init__(self):
        self.found = []

    def check(self, function, *args):
        try:
            return function(*args)
        except Failure as fault:
            self.found.append(str(fault))
            return None


def at_scales(page):
    """Sets the page to each of SCALES in turn; yields the scale."""
    for scale in SCALES:
        page.send("Emulation.setDeviceMetricsOverride",
                  {"width": 800, "height": 600, "deviceScaleFactor": scale, "mobile": False})
        page.wait_until(f"window.devicePixelRatio === {scale}", f"the scale {scale}", 5)
        yield scale


def body(args):
    faults = Faults()
    with game_page(args) as (page, server):
        player = SeriesPlayer(page, "mouse", 3)
        player.choose("mnuSOKU", 2)
        for scale in at_scales(page):
            faults.check(check_text_fits, page, LABELS, f"at {scale:g}x, idle")
            faults.check(check_ink, page, args.artefacts, scale, "idle")
            faults.check(check_submenus, page, scale)
        start = player.start()
        memorise = page.wait_line("message " + MEMORISE_TEXT, start, 30)
        page.wait_until("document.getElementById('message').open", "the memorise box")
        for scale in at_scales(page):
            faults.check(check_text_fits, page, ["#message-title", "#message-text", "#message-ok"],
                         f"at {scale:g}x, the memorise box")
        player.answer(MEMORISE_TEXT, memorise)
        player.await_guess(start, 1)
        for scale in at_scales(page):
            faults.check(check_text_fits, page, LABELS, f"at {scale:g}x, awaiting a guess")
            faults.check(check_ink, page, args.artefacts, scale, "awaiting a guess")
            page.screenshot(os.path.join(args.artefacts, f"window-at-{scale:g}.png"))
            for place in (0, 1):
                art = faults.check(check_art, page, server.folder, args.artefacts, place, scale)
                if art:
                    log(f"{scale:g}x Pic{place}: differs by {art[0]:.2f}, "
                        f"sharpness {art[1]:.2f} of a render")
        require_no_errors(page)
    require(not faults.found, "\n".join(faults.found))


if __name__ == "__main__":
    run_test(body, arguments())
