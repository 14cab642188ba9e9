#!/usr/bin/env python3
"""The page as an app: Chromium's own installability check finds nothing
missing; the manifest names the game, starts the page standalone, takes
the table's green as it is laid out and offers the icon at 192 and 512
pixels; a service worker controls the page from its first load on, and
after a reload every file of the page is answered by it, from one cache
named after the game's version that holds exactly the site's files; and
the page's content security policy still allows nothing from outside its
folder and reports no violation throughout."""

import json
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(1, os.path.join(HERE, os.pardir, "e2e"))

from browser import Browser  # noqa: E402
from harness import log, require, run_test  # noqa: E402
from page import Page  # noqa: E402
from webharness import arguments  # noqa: E402
from served_site import SiteServer, copy_site  # noqa: E402

WORKER = "service-worker.js"

# What the page's service worker has kept: each cache's name and the paths
# of its entries, relative to the site.
KEPT = """(async () => {
  const kept = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    kept[name] = (await cache.keys()).map((r) => new URL(r.url).pathname);
  }
  return kept;
})()"""

CONTROLLED = "navigator.serviceWorker.controller !== null"


def site_files(folder):
    """Every file of the site but the service worker, relative to it."""
    names = set()
    for root, _, files in os.walk(folder):
        for name in files:
            names.add(os.path.relpath(os.path.join(root, name), folder))
    require(WORKER in names, f"the site has no {WORKER}")
    return sorted(names - {WORKER})


def csp_directives(markup):
    opening = 'http-equiv="Content-Security-Policy" content="'
    start = markup.index(opening) + len(opening)
    policy = markup[start:markup.index('"', start)]
    return {d.split()[0]: d.split()[1:] for d in policy.split(";") if d.strip()}


def png_side(data):
    require(data[:8] == b"\x89PNG\r\n\x1a\n", "an icon is no PNG")
    return struct.unpack(">II", data[16:24])


def body(args):
    version = json.load(open(args.record, encoding="utf-8"))
    number = f"{version['Major']}.{version['Minor']}.{version['Revision']}"
    with tempfile.TemporaryDirectory() as scratch, \
            Browser(args.artefacts) as browser:
        folder = copy_site(args.site, scratch)
        files = site_files(folder)
        with open(os.path.join(folder, "index.html"), encoding="utf-8") as markup:
            policy = csp_directives(markup.read())
        # The policy itself: nothing from outside, the worker and the
        # manifest from the page's own folder.
        require(policy.get("default-src") == ["'none'"], f"the policy: {policy}")
        for directive in ("manifest-src", "worker-src", "script-src"):
            require(policy.get(directive, [None])[0] == "'self'", f"{directive}: {policy}")
        require(all("'self'" in v or "'none'" in v for v in policy.values()),
                f"the policy allows more than the page's own folder: {policy}")

        with SiteServer(scratch) as server:
            page = Page(browser)
            reports = []
            answered = {}

            def watch(now, session, method, params):
                if method == "Log.entryAdded":
                    text = params["entry"].get("text", "")
                    if "Content Security Policy" in text or "Refused to" in text:
                        reports.append(text)
                elif method == "Network.responseReceived" and session == page.session:
                    answered[params["response"]["url"]] = params["response"].get(
                        "fromServiceWorker", False)

            browser.listen(watch)
            page.open(server.url())
            page.wait_until(CONTROLLED, "a service worker controlling the first load", 30)

            # Chromium's own check, with the manifest as it read it.
            errors = page.send("Page.getInstallabilityErrors", timeout=60)["installabilityErrors"]
            require(errors == [], f"Chromium finds the page not installable: {errors}")
            reply = page.send("Page.getAppManifest")
            require(not reply.get("errors"), f"the manifest has errors: {reply.get('errors')}")
            require(reply["url"] == server.url("manifest.webmanifest"), f"manifest at {reply['url']}")
            manifest = json.loads(reply["data"])
            green = page.eval("getComputedStyle(document.getElementById('table')).backgroundColor")
            theme = page.eval(f"(() => {{ const e = document.createElement('i');"
                              f" e.style.color = {json.dumps(manifest.get('theme_color'))};"
                              f" document.body.append(e); const c = getComputedStyle(e).color;"
                              f" e.remove(); return c; }})()")
            want = {"name": version["FileDescription"], "short_name": version["FileDescription"],
                    "start_url": "index.html", "display": "standalone"}
            got = {key: manifest.get(key) for key in want}
            require(got == want, f"the manifest says {got}, expected {want}")
            require(theme == green, f"the manifest's theme colour is {theme}, the table {green}")
            sides = {}
            for icon in manifest["icons"]:
                with open(os.path.join(folder, icon["src"]), "rb") as picture:
                    width, height = png_side(picture.read())
                require(icon["sizes"] == f"{width}x{height}" and width == height,
                        f"{icon['src']} is {width}x{height}, the manifest says {icon['sizes']}")
                sides[width] = icon["src"]
            require({192, 512} <= set(sides), f"the manifest's icons are {sides}")

            # After a reload the worker answers every file the page asks for,
            # and the host hears of nothing but the worker's own script.
            answered.clear()
            asked = len(server.requests)
            page.open(server.url())
            page.wait_until("document.readyState === 'complete'", "the reload", 30)
            page.wait_until(CONTROLLED, "a service worker controlling the reload", 30)
            from_network = [u for u, worker in answered.items() if not worker]
            require(answered and not from_network,
                    f"after a reload these came from the network: {from_network}")
            heard = [p for p in server.requests[asked:] if not p.endswith("/" + WORKER)]
            require(not heard, f"after a reload the host was asked for {heard}")

            kept = page.eval(KEPT)
            require(len(kept) == 1, f"the caches are {list(kept)}")
            (name, entries), = kept.items()
            require(f"porukamin-{number}-" in name, f"the cache {name!r} is not named by {number}")
            entries = sorted(p[len("/porukamin/"):] for p in entries)
            require(entries == files, f"the cache holds {sorted(set(entries) ^ set(files))} "
                                      f"unlike the site")
            require(not reports, f"the content security policy reported: {reports}")
            require(not page.errors, f"the page's script threw: {page.errors}")
            page.screenshot(os.path.join(args.artefacts, "installable.png"))
            log(f"installable; cache {name!r} holds the site's {len(files)} files")


def record_option(parser):
    parser.add_argument("--record", required=True, help="src/game/version_record.json")


if __name__ == "__main__":
    run_test(body, arguments(record_option))
