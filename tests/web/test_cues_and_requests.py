#!/usr/bin/env python3
"""The cues and what the page fetches. With the site's own cues, a play
(by mouse, three cards fast) sounds: the Web Audio graph gets a buffer
source for the cues after the first click. With every cue broken (one
missing, one empty, one noise, one a cut-off header, one a text file) the
same play goes exactly as before, line for line in the trace, with no
script error, and silent: no source of sound is ever made (no buffer
source, no oscillator, no media element). Both times every
request the browser made (its network log) and every request the server
got lie under the site's folder, and the page stored nothing but its own
files (no cookie, no local or session storage, no database; no cache but
its service worker's, which keeps files of the site's folder alone, and
none where the site's cues are broken)."""

# First: it puts the desktop tests' tools (tests/e2e) on the path.
from webharness import Browser, Page, arguments, log, require, require_no_errors, run_test, served
from play_model import PLAY_OVER_TEXT, check_play
from series_player import SeriesPlayer

CARDS = 3

STORED = """(async () => ({
  cookie: document.cookie,
  local: localStorage.length,
  session: sessionStorage.length,
  databases: (await indexedDB.databases()).length,
  caches: await Promise.all((await caches.keys()).map(async (name) =>
    (await (await caches.open(name)).keys()).map((request) => request.url))),
}))()"""


def one_play(args, broken):
    name = "broken-cues" if broken else "cues"
    with served(args, broken_cues=broken) as (server, _), Browser(args.artefacts, name) as browser:
        page = Page(browser, name)
        sources = []

        def audio(now, session, method, params):
            if session == page.session and method == "WebAudio.audioNodeCreated":
                sources.append(params["node"]["nodeType"])

        browser.listen(audio)
        page.send("WebAudio.enable")
        page.open(server.url(query="trace"))
        player = SeriesPlayer(page, "mouse", CARDS)
        player.choose("mnuSOKU", 2)
        start = player.start()
        guesses, _, mark = player.play(1, start, 0, 0)
        player.answer(PLAY_OVER_TEXT, mark)
        lines = page.lines()
        check_play(lines, start, 1, CARDS, "fast", 0, guesses)
        require_no_errors(page)
        buffers = [t for t in sources if t in ("AudioBufferSource", "AudioBufferSourceNode")]
        makers = [t for t in sources if t.replace("Node", "").endswith(("Source", "Oscillator"))]
        media = page.eval("document.querySelectorAll('audio, video').length")
        if broken:
            require(not makers and not media,
                    f"with every cue broken the page still sounds: {sources}, {media} media elements")
        else:
            require(buffers, f"with the site's cues no sound was played (Web Audio nodes: {sources})")
        outside = [u for u in page.requests if not (server.inside(u) or u.startswith("data:"))]
        require(not outside, f"{name}: the browser fetched outside the site's folder: {outside}")
        strays = [p for p in server.requests if not p.startswith("/porukamin/")]
        require(not strays, f"{name}: the server was asked for {strays}")
        stored = page.eval(STORED)
        kept = stored.pop("caches")
        require(stored == {"cookie": "", "local": 0, "session": 0, "databases": 0},
                f"{name}: the page stored {stored}")
        strays = [u for urls in kept for u in urls if not server.inside(u)]
        require(len(kept) <= 1 and not strays, f"{name}: the caches hold {kept}")
        require(not (broken and kept), f"{name}: a site with broken cues was kept: {kept}")
        log(f"{name}: {len(page.requests)} requests, {len(buffers)} buffer sources")


def body(args):
    one_play(args, broken=False)
    one_play(args, broken=True)


if __name__ == "__main__":
    run_test(body, arguments())
