#!/usr/bin/env python3
"""The site opened from a plain copy of its folder (file://), where Chromium
refuses to fetch the WebAssembly: the page either plays (the game's first
trace line comes) or says so in words a player sees, outside the game's
window, within a few seconds; and it asks for nothing outside its folder
there either."""

import os
import tempfile
import time

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import Browser, Page, arguments, copy_site, log, require, run_test

SAYS = """(() => [...document.body.querySelectorAll('*')]
  .filter((e) => !document.getElementById('Form1').contains(e) && e.children.length === 0
                 && e.checkVisibility() && /サーバー|server/i.test(e.innerText))
  .map((e) => e.innerText))()"""


def body(args):
    with tempfile.TemporaryDirectory() as scratch, Browser(args.artefacts) as browser:
        folder = copy_site(args.site, scratch)
        url = "file://" + os.path.join(folder, "index.html") + "?trace"
        page = Page(browser)
        page.open(url)
        deadline = time.monotonic() + 15
        said = []
        while time.monotonic() < deadline:
            said = page.eval(SAYS)
            if said or "prompt hidden" in page.lines():
                break
            time.sleep(0.1)
        played = "prompt hidden" in page.lines()
        require(played or said, "from a file:// copy the page neither plays nor says that it "
                                f"needs a server (its visible text: {page.eval('document.body.innerText')!r})")
        outside = [u for u in page.requests
                   if not (u.startswith("file://" + folder + "/") or u.startswith("data:"))]
        require(not outside, f"from a file:// copy the page asked for {outside}")
        page.screenshot(os.path.join(args.artefacts, "file-copy.png"))
        log("plays from file://" if played else f"says: {said}")


if __name__ == "__main__":
    run_test(body, arguments())
