#!/usr/bin/env python3
"""The page's boxes as a player's screen lays them out.

- On a desktop (800×600, a fine pointer): the version message shows its four
  lines, none wrapped (the box is as wide as its longest line), within the
  page in view; the menu rows keep the desktop's 22 px.
- On a phone with touch, 360×640 and the narrowest common one, 320×568
  (the page lays the window out at 440 px and shows it at 360/440 and
  320/440): the menu bar's entries, the items of an open menu, the
  message's OK button and the places are at least 24 px tall as shown;
  every message stays within the page's width.
- In a desktop window narrower than the game's (320 px, at 1× and 2×): the
  window starts at the page's left edge, so that all of it can be scrolled
  to, rather than being centred past that edge where no scrolling reaches.

Screenshots of both go into the artefacts."""

import os

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import arguments, game_page, log, require, require_no_errors, run_test

TOUCH_TARGET = 24  # px as shown (WCAG 2.5.8)
OPEN = "document.getElementById('message').open"

# Each element's height as shown (its CSS height times the page's scale),
# and whether it lies within the page in view.
SIZES = r"""((selectors) => {
  const scale = visualViewport.scale;
  const out = {};
  for (const selector of selectors) {
    for (const e of document.querySelectorAll(selector)) {
      if (!e.checkVisibility()) continue;
      const r = e.getBoundingClientRect();
      out[e.id || selector] = {shown: r.height * scale, css: r.height};
    }
  }
  return out;
})"""

# How many lines the message's text takes as laid out, and whether the box
# lies within the page's width.
MESSAGE = r"""(() => {
  const text = document.getElementById('message-text');
  const style = getComputedStyle(text);
  const lines = (text.scrollHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom)) /
                parseFloat(style.lineHeight);
  const box = document.getElementById('message').getBoundingClientRect();
  const width = document.documentElement.clientWidth;
  return {lines: Math.round(lines * 10) / 10, left: box.left + scrollX, right: box.right + scrollX,
          width, wide: text.scrollWidth > text.clientWidth + 1};
})()"""


def open_version(page):
    page.click("#mnuHELP")
    page.wait_until("document.getElementById('mnuVER').checkVisibility()", "the help menu", 5)
    page.click("#mnuVER")
    page.wait_until(OPEN, "the version message", 5)
    return page.eval(MESSAGE)


def close_message(page):
    page.click("#message-ok")
    page.wait_until(f"!{OPEN}", "the message closed", 5)


def require_tall(page, selectors, what):
    sizes = page.eval(f"{SIZES}({selectors!r})")
    require(sizes, f"{what}: none of {selectors} shows")
    small = {k: round(v["shown"], 1) for k, v in sizes.items() if v["shown"] < TOUCH_TARGET}
    require(not small, f"{what}: shorter than {TOUCH_TARGET} px as shown: {small}")
    return sizes


def tap(page, selector):
    x, y = page.centre(selector)
    point = [{"x": x, "y": y}]
    page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
    page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def desktop(args):
    with game_page(args, name="desktop") as (page, _):
        require(not page.eval("matchMedia('(pointer: coarse)').matches"), "the desktop is coarse")
        rows = page.eval(f"{SIZES}(['#menubar > .entry > [role=menuitem]'])")
        require({round(v["css"]) for v in rows.values()} == {22},
                f"the desktop's menu rows are {rows}")
        for scale in (1, 2):
            page.send("Emulation.setDeviceMetricsOverride",
                      {"width": 800, "height": 600, "deviceScaleFactor": scale, "mobile": False})
            shown = open_version(page)
            require(shown["lines"] == 4 and not shown["wide"],
                    f"at {scale}×: the version message takes {shown['lines']} lines, "
                    "four expected (its longest line unwrapped)")
            require(0 <= shown["left"] and shown["right"] <= shown["width"],
                    f"at {scale}×: the version message lies outside the page: {shown}")
            page.screenshot(os.path.join(args.artefacts, f"version-at-{scale}.png"))
            close_message(page)
        require_no_errors(page)


def phone(args, width, height):
    name = f"phone-{width}"
    with game_page(args, name=name) as (page, server):
        page.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.open(server.url(query="trace"))
        page.wait_line("prompt hidden", 0, 30)
        require(page.eval("matchMedia('(pointer: coarse)').matches"), "touch emulation is not coarse")
        scale = page.eval("visualViewport.scale")
        require_tall(page, ["#menubar > .entry > [role=menuitem]"], "the menu bar")
        require_tall(page, [f"#Pic{k}" for k in range(6)], "the places")
        tap(page, "#mnuSPEED")
        page.wait_until("document.getElementById('mnuSOKU0').checkVisibility()", "the speed menu", 5)
        require_tall(page, ["#mnuSPEED-items > [role^=menuitem]"], "the speed menu's items")
        page.screenshot(os.path.join(args.artefacts, f"{name}-menu.png"))
        tap(page, "#mnuSOKU2")
        page.wait_until(OPEN, "the message of the change", 5)
        require_tall(page, ["#message-ok"], "the message's button")
        page.screenshot(os.path.join(args.artefacts, f"{name}-message.png"))
        close_message(page)
        shown = open_version(page)
        require(0 <= shown["left"] and shown["right"] <= shown["width"] and not shown["wide"],
                f"on the phone the version message lies outside the page: {shown}")
        page.screenshot(os.path.join(args.artefacts, f"{name}-version.png"))
        close_message(page)
        require_no_errors(page)
        log(f"{name}: the window shown at {scale:.3f}")


def narrow(args):
    with game_page(args, name="narrow") as (page, _):
        for scale in (1, 2):
            page.send("Emulation.setDeviceMetricsOverride",
                      {"width": 320, "height": 600, "deviceScaleFactor": scale, "mobile": False})
            left = page.eval("document.querySelector('.game-window').getBoundingClientRect().left"
                             " + scrollX")
            page.screenshot(os.path.join(args.artefacts, f"narrow-at-{scale}.png"))
            require(left >= 0, f"at {scale}× in 320 px the window starts {-left:.0f} px left of the "
                    "page, where it cannot be scrolled to")
        require_no_errors(page)


def body(args):
    desktop(args)
    for width, height in ((360, 640), (320, 568)):
        phone(args, width, height)
    narrow(args)


if __name__ == "__main__":
    run_test(body, arguments())
