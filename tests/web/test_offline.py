#!/usr/bin/env python3
"""The page after one visit with no network: the site is served once and
the page opened; then the host stops (its port refuses every connection)
and the page, reloaded, is answered by its service worker alone and plays
a whole play by the rules (three cards, fast, by mouse), its cues among
the files it gets; and a browser started afresh on the same profile, the
host still gone, opens the page by its folder's address and the game
starts in it."""

import os
import socket
import sys
import tempfile
from urllib.parse import urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(1, os.path.join(HERE, os.pardir, "e2e"))

from browser import Browser  # noqa: E402
from harness import log, require, run_test  # noqa: E402
from page import Page  # noqa: E402
from webharness import arguments  # noqa: E402
from play_model import PLAY_OVER_TEXT, check_play  # noqa: E402
from series_player import SeriesPlayer  # noqa: E402
from served_site import CUES, PREFIX, SiteServer, copy_site  # noqa: E402

CARDS = 3
ACTIVE = """navigator.serviceWorker.ready.then((r) => new Promise((done) => {
  const worker = r.active;
  if (worker.state === 'activated') done(true);
  else worker.addEventListener('statechange', () => worker.state === 'activated' && done(true));
}))"""
CONTROLLED = "navigator.serviceWorker.controller !== null"


def refuses(origin):
    host, port = urlsplit(origin).hostname, urlsplit(origin).port
    try:
        socket.create_connection((host, port), timeout=5).close()
    except ConnectionRefusedError:
        return True
    return False


def answers(browser, page):
    """Every response the page gets from now on: url -> (status, from the worker)."""
    got = {}

    def watch(now, session, method, params):
        if session == page.session and method == "Network.responseReceived":
            response = params["response"]
            got[response["url"]] = (response["status"], response.get("fromServiceWorker", False))

    browser.listen(watch)
    return got


def save(page, artefacts, name):
    with open(os.path.join(artefacts, f"{name}.trace.txt"), "w") as out:
        out.write("\n".join(line.replace("\n", "\\r\\n") for line in page.lines()) + "\n")
    with open(os.path.join(artefacts, f"{name}.console.txt"), "w") as out:
        out.write("\n".join(page.console + ["-- errors:"] + page.errors) + "\n")


def body(args):
    with tempfile.TemporaryDirectory() as scratch, tempfile.TemporaryDirectory() as profile:
        copy_site(args.site, scratch)
        server = SiteServer(scratch)
        url = server.url(query="trace")
        try:
            with Browser(args.artefacts, "online", profile=profile) as browser:
                page = Page(browser, "online")
                try:
                    page.open(url)
                    page.wait_line("prompt hidden", 0, 30)
                    page.eval(ACTIVE, timeout=60)
                    page.wait_until(CONTROLLED, "a service worker controlling the page", 30)

                    server.close()
                    require(refuses(server.origin), f"{server.origin} still answers")
                    got = answers(browser, page)
                    mark = page.count()
                    page.open(url)
                    page.wait_line("prompt hidden", mark, 30)
                    require(page.eval(CONTROLLED), "the page reloaded with no host is not controlled")

                    player = SeriesPlayer(page, "mouse", CARDS)
                    player.choose("mnuSOKU", 2)
                    start = player.start()
                    guesses, _, over = player.play(1, start, 0, 0)
                    player.answer(PLAY_OVER_TEXT, over)
                    check_play(page.lines(), start, 1, CARDS, "fast", 0, guesses)
                    require(not page.errors, f"the page's script threw: {page.errors}")
                    unanswered = {u: a for u, a in got.items() if a != (200, True)}
                    require(got and not unanswered,
                            f"with no host the worker did not answer: {unanswered}")
                    cues = {u.rsplit("/", 1)[1] for u in got if u.endswith(".wav")}
                    require(cues == set(CUES), f"with no host the page got the cues {sorted(cues)}")
                    page.screenshot(os.path.join(args.artefacts, "offline.png"))
                finally:
                    save(page, args.artefacts, "online")

            # The browser closed and started again, the host still gone; the
            # page asked for by its folder's address, as a link to it reads.
            with Browser(args.artefacts, "reopened", profile=profile) as browser:
                page = Page(browser, "reopened")
                try:
                    page.open(server.origin + PREFIX + "?trace")
                    page.wait_line("prompt hidden", 0, 30)
                    require(page.eval(CONTROLLED), "the page opened afresh is not controlled")
                    require(not page.errors, f"the page's script threw: {page.errors}")
                finally:
                    save(page, args.artefacts, "reopened")
        finally:
            server.close()
    log(f"played with no host: {len(got)} files from the service worker")


if __name__ == "__main__":
    run_test(body, arguments())
