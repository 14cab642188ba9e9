#!/usr/bin/env python3
"""What a first visit of the page costs on the wire: the site served as a
static host serves it (each answer gzip'ed at level 9 where the browser
takes it, with its Last-Modified, and 304 to a request that already holds
the file), the page opened once in a fresh headless Chromium and left
until it has settled: the game started and, where the page has one, its
service worker activated. Prints the bytes the host sent (headers
included) for each request and in all; given two sites, both and their
difference. Passes or fails nothing.

    python3 bench/web/first_visit.py [--site build/wasm/site] [--against OTHER_SITE]
"""

import argparse
import gzip
import http.server
import os
import sys
import tempfile
import threading
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
sys.path[:0] = [os.path.join(ROOT, "tests", "web"), os.path.join(ROOT, "tests", "e2e")]

from browser import Browser  # noqa: E402
from page import Page  # noqa: E402
from served_site import PREFIX, copy_site  # noqa: E402

SETTLED = """(async () => {
  await new Promise((done) => (document.readyState === 'complete' ? done()
                                : addEventListener('load', done)));
  if (porukaminPage.loaded) await porukaminPage.loaded();
  if ('serviceWorker' in navigator && document.querySelector('script[src="offline.js"]')) {
    const registration = await navigator.serviceWorker.ready;
    const worker = registration.active;
    await new Promise((done) => (worker.state === 'activated' ? done()
                                 : worker.addEventListener('statechange', done)));
  }
  return true;
})()"""


class _Counter:
    def __init__(self, wfile):
        self._wfile = wfile
        self.count = 0

    def write(self, data):
        self.count += len(data)
        return self._wfile.write(data)

    def flush(self):
        self._wfile.flush()

    def __getattr__(self, name):
        return getattr(self._wfile, name)


TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".svg": "image/svg+xml",
         ".wav": "audio/wav", ".webmanifest": "application/manifest+json"}


def make_handler(root, sent):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def send_response(self, code, message=None):
            self._status = code
            super().send_response(code, message)

        def log_message(self, *args):
            pass

        def send_head(self):
            # Answered gzip'ed where the browser takes it, as a host does.
            path = self.translate_path(self.path)
            if not os.path.isfile(path):
                self.send_error(404)
                return None
            stamp = os.path.getmtime(path)
            since = self.headers.get("If-Modified-Since")
            last = self.date_time_string(int(stamp))
            if since == last:
                self.send_response(304)
                self.end_headers()
                return None
            with open(path, "rb") as f:
                data = f.read()
            coded = "gzip" in self.headers.get("Accept-Encoding", "")
            if coded:
                data = gzip.compress(data, compresslevel=9, mtime=0)
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if coded:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Last-Modified", last)
            self.end_headers()
            self._data = data
            return True

        def do_GET(self):
            counter = _Counter(self.wfile)
            self.wfile = counter
            self._status = 0
            self._data = None
            try:
                if self.send_head() and self._data is not None:
                    self.wfile.write(self._data)
            finally:
                sent.append((self.path, self._status, counter.count))

    return Handler


def first_visit(site, artefacts):
    with tempfile.TemporaryDirectory() as scratch:
        copy_site(site, scratch)
        sent = []
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(scratch, sent))
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            with Browser(artefacts, "first-visit") as browser:
                page = Page(browser)
                page.open(f"http://127.0.0.1:{server.server_address[1]}{PREFIX}index.html")
                page.eval(SETTLED, timeout=60)
                time.sleep(1)  # anything the browser asks for late still counts
        finally:
            server.shutdown()
            server.server_close()
    return list(sent)


def report(name, sent):
    print(f"{name}: {len(sent)} requests, {sum(s[2] for s in sent)} bytes sent")
    for path, status, count in sorted(sent):
        print(f"  {status} {count:>7} {path}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "wasm", "site"))
    parser.add_argument("--against", help="another site to compare with (an older build)")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as artefacts:
        sent = first_visit(args.site, artefacts)
        report(args.site, sent)
        if args.against:
            other = first_visit(args.against, artefacts)
            report(args.against, other)
            grown = sum(s[2] for s in sent) - sum(s[2] for s in other)
            print(f"difference: {grown:+} bytes, {len(sent) - len(other):+} requests")


if __name__ == "__main__":
    main()
