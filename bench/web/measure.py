#!/usr/bin/env python3
"""How small the web page is: every file of the built site with its size
gzip'ed (level 9, as a static host compresses it) and the total; and the
page's first paint against a static page of the same markup with no
script, both loaded cold in one Chromium run over interleaved rounds
(Performance API: first-paint, first-contentful-paint). Prints figures;
passes or fails nothing.

    python3 bench/web/measure.py [--site build/wasm/site] [--rounds 9]
"""

import argparse
import gzip
import os
import re
import statistics
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
sys.path[:0] = [os.path.join(ROOT, "tests", "web"), os.path.join(ROOT, "tests", "e2e")]

from browser import Browser  # noqa: E402
from served_site import SiteServer, copy_site  # noqa: E402

GOAL_BYTES = 400_000
GOAL_RATIO = 1.2
STATIC_NAME = "static-markup.html"

PAINTS = """new Promise((done) => {
  const read = () => {
    const paints = Object.fromEntries(performance.getEntriesByType('paint')
                                      .map((e) => [e.name, e.startTime]));
    if ('first-contentful-paint' in paints) done(paints); else setTimeout(read, 20);
  };
  read();
})"""


def sizes(site):
    rows = []
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            rows.append((os.path.relpath(path, site), len(data),
                         len(gzip.compress(data, compresslevel=9, mtime=0))))
    return sorted(rows, key=lambda r: -r[2])


def static_copy(folder):
    """The page's own markup with every script left out."""
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as page:
        markup = page.read()
    static = re.sub(r"<script\b[^>]*>.*?</script>", "", markup, flags=re.S | re.I)
    with open(os.path.join(folder, STATIC_NAME), "w", encoding="utf-8") as out:
        out.write(static)
    return markup.count("<script"), static.count("<script")


def cold_load(browser, url):
    """Loads url in a fresh tab with the cache off; returns its paint times (ms)."""
    target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    try:
        browser.send("Network.enable", session=session)
        browser.send("Network.setCacheDisabled", {"cacheDisabled": True}, session=session)
        browser.send("Page.enable", session=session)
        browser.send("Page.navigate", {"url": url}, session=session)
        reply = browser.send("Runtime.evaluate", {"expression": PAINTS, "awaitPromise": True,
                                                  "returnByValue": True}, session=session, timeout=30)
        # A navigation still under way answers from about:blank: ask again.
        while browser.send("Runtime.evaluate", {"expression": "location.href", "returnByValue": True},
                           session=session)["result"]["value"] != url:
            time.sleep(0.05)
            reply = browser.send("Runtime.evaluate", {"expression": PAINTS, "awaitPromise": True,
                                                      "returnByValue": True}, session=session,
                                 timeout=30)
        return reply["result"]["value"]
    finally:
        browser.send("Target.closeTarget", {"targetId": target})


def paints(site, rounds, artefacts):
    with tempfile.TemporaryDirectory() as scratch:
        folder = copy_site(site, scratch)
        scripts, left = static_copy(folder)
        with SiteServer(scratch) as server, Browser(artefacts, "bench-chromium") as browser:
            urls = {"page": server.url("index.html"), "static": server.url(STATIC_NAME)}
            cold_load(browser, urls["page"])  # the browser's own first start-up
            times = {"page": [], "static": []}
            for n in range(rounds):
                order = ("page", "static") if n % 2 == 0 else ("static", "page")
                for kind in order:
                    times[kind].append(cold_load(browser, urls[kind]))
    return times, scripts, left


def median(values):
    return statistics.median(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "wasm", "site"))
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()

    rows = sizes(args.site)
    total_raw = sum(r[1] for r in rows)
    total = sum(r[2] for r in rows)
    print(f"{'file':<28} {'bytes':>9} {'gzip -9':>9}")
    for name, raw, packed in rows:
        print(f"{name:<28} {raw:>9} {packed:>9}")
    print(f"{'total':<28} {total_raw:>9} {total:>9}   goal < {GOAL_BYTES}: "
          f"{'met' if total < GOAL_BYTES else 'NOT met'}")

    with tempfile.TemporaryDirectory() as artefacts:
        load = os.getloadavg()[0]
        times, scripts, left = paints(args.site, args.rounds, artefacts)
    print(f"\nfirst paint, {args.rounds} interleaved cold loads each "
          f"(the static page: index.html without its {scripts} script element(s), {left} left; "
          f"load average {load:.1f})")
    print(f"{'':<28} {'page ms':>9} {'static ms':>9} {'ratio':>7}")
    for metric in ("first-paint", "first-contentful-paint"):
        page = median(t[metric] for t in times["page"])
        static = median(t[metric] for t in times["static"])
        ratio = page / static
        print(f"{metric + ' (median)':<28} {page:>9.1f} {static:>9.1f} {ratio:>7.2f}   "
              f"goal <= {GOAL_RATIO}: {'met' if ratio <= GOAL_RATIO else 'NOT met'}")
    for metric in ("first-contentful-paint",):
        for kind in ("page", "static"):
            values = sorted(round(t[metric], 1) for t in times[kind])
            print(f"  {kind} {metric}: {values}")


if __name__ == "__main__":
    main()
