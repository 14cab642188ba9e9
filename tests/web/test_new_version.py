#!/usr/bin/env python3
"""A new version of the site replaces the old one whole, never a part of
it. The host serves one version and the page is opened on it (its service
worker keeps it). Then the host serves a second version whose upload was
cut short (one cue still the first version's): reloaded, the page stays
whole on the first version, and no cache of the second is left. Then the
host serves the whole second version while the player has begun (a press
on the table as the new files come): the page stays as it is, the first
version's, with the second kept whole beside it. Opened again, the page
reloads itself onto the second version: the version message, the markup,
both style sheets and every script the page runs are the new version's,
every file the worker answers has the new version's bytes, and only the
new version's cache is left.

No second build is made: the second site is the built one with what a new
version changes. The version record compiled into porukamin.wasm gets
another major number (the version message says it) and the service worker
the new version, the sums of the new files and their digest, as the build
writes them; since a new version may change any file, every other file
gets a change a player cannot see (a comment, a line, a byte of a cue's last
sample, a byte after a picture's end) and the scripts and style sheets a
mark the test reads in the running page."""

import hashlib
import json
import os
import re
import shutil
import struct
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(1, os.path.join(HERE, os.pardir, "e2e"))

from browser import Browser  # noqa: E402
from harness import Failure, log, require, run_test  # noqa: E402
from page import Page  # noqa: E402
from webharness import arguments  # noqa: E402
from served_site import PREFIX, SiteServer, copy_site  # noqa: E402

WORKER = "service-worker.js"
# The strings of the version record, in the order the game keeps them
# (src/game/version_record.h), each a pointer and a length in the wasm's
# memory, then the three numbers.
RECORD_STRINGS = ("FileDescription", "ProductName", "LegalCopyright", "Comments",
                  "FileVersion", "ProductVersion")
ACTIVE = """navigator.serviceWorker.ready.then((r) => new Promise((done) => {
  const worker = r.active;
  if (worker.state === 'activated') done(true);
  else worker.addEventListener('statechange', () => worker.state === 'activated' && done(true));
}))"""
CACHES = "caches.keys()"
# The marks of the second version the running page shows: its markup's
# comment, its style sheets' properties, its scripts' names.
MARKS = """(() => ({
  markup: [...document.childNodes].filter((n) => n.nodeType === 8).map((n) => n.data.trim()),
  styles: ['layout.css', 'porukamin.css'].filter((name) => getComputedStyle(document.documentElement)
            .getPropertyValue('--porukamin-' + name.replace('.', '-')).trim() !== ''),
  scripts: (self.porukaminScripts || []).slice().sort(),
}))()"""
HASHES = """(async (names) => {
  const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0')).join('');
  const out = {};
  for (const name of names) {
    const answer = await fetch(name);
    out[name] = answer.ok ? hex(await crypto.subtle.digest('SHA-256', await answer.arrayBuffer()))
                          : answer.status;
  }
  return out;
})"""


def files_of(folder):
    names = []
    for root, _, files in os.walk(folder):
        names += [os.path.relpath(os.path.join(root, name), folder) for name in files]
    return sorted(names)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def bump_version(wasm, record):
    """The wasm with the record's major number one up, and the new version."""
    pattern = b"".join(b".{4}" + re.escape(struct.pack("<I", len(record[f].encode())))
                       for f in RECORD_STRINGS)
    found = [m.end() for m in re.finditer(pattern, wasm, re.S)]
    require(len(found) == 1, f"the version record is not in porukamin.wasm as the game keeps it "
                             f"({len(found)} places)")
    at = found[0]
    require(wasm[at] == record["Major"], f"porukamin.wasm's record has major {wasm[at]}")
    major = record["Major"] + 1
    return wasm[:at] + bytes([major]) + wasm[at + 1:], f"{major}.{record['Minor']}.{record['Revision']}"


def second_version(first, folder, record):
    """Writes the second version of the site into folder; returns its version."""
    shutil.copytree(first, folder)
    with open(os.path.join(folder, "porukamin.wasm"), "rb") as f:
        wasm, version = bump_version(f.read(), record)
    with open(os.path.join(folder, "porukamin.wasm"), "wb") as f:
        f.write(wasm)
    for name in files_of(folder):
        if name in (WORKER, "porukamin.wasm"):
            continue
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        if name.endswith(".js"):
            data += (f"\n;(self.porukaminScripts = self.porukaminScripts || [])"
                     f".push('{name}');\n").encode()
        elif name.endswith(".css"):
            data += f"\n:root {{ --porukamin-{name.replace('.', '-')}: '{version}'; }}\n".encode()
        elif name.endswith((".html", ".svg")):
            data += f"<!-- {version} -->\n".encode()
        elif name.endswith(".webmanifest"):
            data += b"\n"
        elif name.endswith(".wav"):
            data = data[:-1] + bytes([data[-1] ^ 1])
        elif name.endswith(".png"):
            data += b"\0"
        else:
            raise Failure(f"the test does not know how to change {name} for a new version")
        with open(path, "wb") as f:
            f.write(data)
    # The service worker as the build writes it for these files
    # (cmake/service_worker.cmake).
    kept = [n for n in files_of(folder) if n != WORKER]
    sums = "".join(f"{sha256(os.path.join(folder, n))}  {n}\n" for n in kept)
    build = hashlib.sha256(sums.encode()).hexdigest()[:16]
    path = os.path.join(folder, WORKER)
    with open(path, encoding="utf-8") as f:
        script = f.read()
    script, versions = re.subn(r"^const VERSION = '[^']*';", f"const VERSION = '{version}';",
                               script, flags=re.M)
    script, builds = re.subn(r"^const BUILD = '[^']*';", f"const BUILD = '{build}';", script,
                             flags=re.M)
    script, entries = re.subn(r"^  \['([^']+)', '[0-9a-f]+'\]",
                              lambda m: f"  ['{m[1]}', '{sha256(os.path.join(folder, m[1]))[:16]}']",
                              script, flags=re.M)
    require(versions == builds == 1 and entries == len(kept),
            f"{WORKER} names no VERSION, BUILD or sum of every file")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    return version, build


def deploy(scratch, folder):
    """The host serves folder's site from now on, in place of the old one."""
    served = os.path.join(scratch, PREFIX.strip("/"))
    old = served + ".old"
    shutil.rmtree(old, ignore_errors=True)
    os.rename(served, old)
    os.rename(folder, served)


def poll(page, expression, what, timeout=60):
    """Waits until expression holds, asked again as the page reloads itself."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = page.eval(expression)
        except Failure:
            value = None  # between two documents
        if value:
            return value
        require(time.monotonic() < deadline, f"{what} did not happen in {timeout} s")
        time.sleep(0.05)


def version_message(page):
    """The text of the version message, opened from the help menu and closed."""
    mark = page.count()
    page.click("#mnuHELP")
    page.wait_until("document.getElementById('mnuVER').checkVisibility()", "the help menu", 10)
    page.click("#mnuVER")
    shown = page.wait_line(lambda t: t.startswith("message "), mark, 10)
    page.wait_until("document.getElementById('message').open", "the version message", 10)
    page.click("#message-ok")
    page.wait_line("wait over", shown, 10)
    return page.lines()[shown]


def require_version(page, version, build, marks, files, what, waiting=None):
    """The running page, its cache and every file its worker answers are of
    the version (marks: the marks it shows; files: name -> SHA-256); waiting:
    the (version, build) of a cache kept beside it for the next opening."""
    message = version_message(page)
    require(f"バージョン {version}" in message, f"{what}: the version message is {message!r}")
    shown = page.eval(MARKS)
    require(shown == marks, f"{what}: the page runs {shown}, expected {marks}")
    kept = sorted(name.split(" ")[0] for name in page.eval(CACHES))
    want = sorted(f"porukamin-{v}-{b}" for v, b in [(version, build)] + ([waiting] if waiting else []))
    require(kept == want, f"{what}: the caches are {kept}, expected {want}")
    answered = page.eval(f"({HASHES})({json.dumps(sorted(files))})", timeout=60)
    differ = sorted(n for n in files if answered.get(n) != files[n])
    require(not differ, f"{what}: the worker answers other bytes for {differ}")


def body(args):
    with open(args.record, encoding="utf-8") as f:
        record = json.load(f)
    first_version = f"{record['Major']}.{record['Minor']}.{record['Revision']}"
    with tempfile.TemporaryDirectory() as scratch:
        first = copy_site(args.site, scratch)
        second = os.path.join(scratch, "second")
        version, build = second_version(first, second, record)
        require(version != first_version, "the second version is the first")
        with open(os.path.join(first, WORKER), encoding="utf-8") as f:
            first_build = re.search(r"^const BUILD = '([^']*)';", f.read(), re.M).group(1)
        kept = [n for n in files_of(first) if n != WORKER]
        first_files = {n: sha256(os.path.join(first, n)) for n in kept}
        second_files = {n: sha256(os.path.join(second, n)) for n in kept}
        require(all(first_files[n] != second_files[n] for n in kept),
                "a file of the second version is the first's")
        scripts = sorted(n for n in kept if n.endswith(".js"))
        new_marks = {"markup": [version], "styles": ["layout.css", "porukamin.css"],
                     "scripts": scripts}
        old_marks = {"markup": [], "styles": [], "scripts": []}
        # The second version with a cue still the first's: an upload cut short.
        cut = os.path.join(scratch, "cut")
        shutil.copytree(second, cut)
        shutil.copy(os.path.join(first, "k04.wav"), os.path.join(cut, "k04.wav"))

        with SiteServer(scratch) as server, Browser(args.artefacts) as browser:
            page = Page(browser)
            url = server.url(query="trace")
            try:
                page.open(url)
                page.wait_line("prompt hidden", 0, 30)
                page.eval(ACTIVE, timeout=60)
                page.open(url)
                poll(page, "navigator.serviceWorker.controller !== null && Module.calledRun",
                     "the first version, reloaded", 30)
                require_version(page, first_version, first_build, old_marks, first_files,
                                "the first version")

                deploy(scratch, cut)
                asked = len(server.requests)
                page.open(url)
                missing = PREFIX + "k04.wav"
                browser.wait_for(lambda: missing in server.requests[asked:],
                                 "the second version's cut upload asked for", 60)
                poll(page, "navigator.serviceWorker.getRegistration().then((r) => "
                           "!r.installing && !r.waiting)", "the cut upload given up", 60)
                require_version(page, first_version, first_build, old_marks, first_files,
                                "with the second version cut short on the host")

                # The second version arrives while the player has begun: the
                # page keeps its version and the new one waits, whole, for the
                # next opening.
                held = server.hold("k04.wav")
                deploy(scratch, second)
                asked = len(server.requests)
                page.open(url)
                poll(page, "Module.calledRun", "the page opened", 30)
                browser.wait_for(lambda: missing in server.requests[asked:],
                                 "the second version asked for", 60)
                with browser.lock:
                    loads = page._loaded
                page.click("#table")
                held.set()
                poll(page, "navigator.serviceWorker.getRegistration().then((r) => "
                           "r.waiting !== null)", "the second version waiting", 60)
                with browser.lock:
                    require(page._loaded == loads, "the page reloaded as the player played")
                require_version(page, first_version, first_build, old_marks, first_files,
                                "with the second version in while the player played",
                                waiting=(version, build))

                page.open(url)
                poll(page, f"{MARKS}.markup.length > 0 && Module.calledRun",
                     "the page on the second version", 60)
                require_version(page, version, build, new_marks, second_files,
                                "the second version")
                require(not page.errors, f"the page's script threw: {page.errors}")
                page.screenshot(os.path.join(args.artefacts, "second-version.png"))
            finally:
                with open(os.path.join(args.artefacts, "page.trace.txt"), "w") as out:
                    out.write("\n".join(line.replace("\n", "\\r\\n") for line in page.lines()))
                with open(os.path.join(args.artefacts, "page.console.txt"), "w") as out:
                    out.write("\n".join(page.console + ["-- errors:"] + page.errors) + "\n")
    log(f"{first_version} replaced whole by {version}; a cut upload left {first_version} whole")


def record_option(parser):
    parser.add_argument("--record", required=True, help="src/game/version_record.json")


if __name__ == "__main__":
    run_test(body, arguments(record_option))
