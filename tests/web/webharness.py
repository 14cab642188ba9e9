"""The frame of every browser test: its options, a copy of the built site
served on a free port, a fresh Chromium, and the game's page in a tab."""

import contextlib
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(1, os.path.join(HERE, os.pardir, "e2e"))

from browser import Browser  # noqa: E402
import harness  # noqa: E402
from harness import Failure, log, require, run_test, wait_until  # noqa: E402,F401
from page import Page  # noqa: E402
from served_site import SiteServer, break_cues, copy_site  # noqa: E402


def arguments(extra=None):
    return harness.arguments(extra, needs=("--site",))


@contextlib.contextmanager
def served(args, broken_cues=False):
    """A private copy of the site, served; yields (server, folder)."""
    with tempfile.TemporaryDirectory() as scratch:
        folder = copy_site(args.site, scratch)
        if broken_cues:
            break_cues(folder)
        with SiteServer(scratch) as server:
            server.folder = folder
            yield server, folder


@contextlib.contextmanager
def game_page(args, trace=True, broken_cues=False, name="page", language="ja", query=""):
    """The game's page, loaded in a fresh browser whose language is language
    (Japanese unless told: a developer's own makes no difference); yields
    (page, server). The page's console and errors are saved into the
    artefacts."""
    with served(args, broken_cues) as (server, _), Browser(args.artefacts,
                                                            language=language) as browser:
        page = Page(browser, name)
        try:
            page.open(server.url(query="&".join(q for q in ("trace" if trace else "", query) if q)))
            if trace:
                page.wait_line("prompt hidden", 0, 30)  # the game has loaded
            yield page, server
        finally:
            with open(os.path.join(args.artefacts, f"{name}.trace.txt"), "w") as out:
                out.write("\n".join(line.replace("\n", "\\r\\n") for line in page.lines()) + "\n")
            with open(os.path.join(args.artefacts, f"{name}.console.txt"), "w") as out:
                out.write("\n".join(page.console + ["-- errors:"] + page.errors) + "\n")


def require_no_errors(page):
    require(not page.errors, f"the page's script threw: {page.errors}")
