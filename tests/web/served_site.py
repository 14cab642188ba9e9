"""The built site, copied into a folder of the test's own and served from a
local HTTP server on a free port, under a path of its own: a request that
leaves that folder shows in the browser's network log and in the server's."""

import http.server
import os
import shutil
import threading

from harness import require

PREFIX = "/porukamin/"
CUES = [f"k0{i}.wav" for i in range(5)]


def copy_site(site, scratch):
    """Copies the built site into scratch/porukamin; returns that folder."""
    require(os.path.isfile(os.path.join(site, "index.html")), f"no index.html in {site}")
    folder = os.path.join(scratch, PREFIX.strip("/"))
    shutil.copytree(site, folder)
    return folder


def break_cues(folder):
    """Every cue broken a different way: missing, empty, noise, a cut-off
    header, a text file under the cue's name."""
    for name in CUES:
        require(os.path.isfile(os.path.join(folder, name)), f"the site has no {name}")
    ways = {
        "k00.wav": None,
        "k01.wav": b"",
        "k02.wav": bytes((i * 97 + 13) % 256 for i in range(4096)),
        "k03.wav": b"RIFF\x24\x08\x00\x00WAVEfmt ",
        "k04.wav": b"<html><body>not found</body></html>\n",
    }
    for name, content in ways.items():
        path = os.path.join(folder, name)
        os.remove(path)
        if content is not None:
            with open(path, "wb") as out:
                out.write(content)


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".svg": "image/svg+xml", ".wav": "audio/wav",
                      ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, server_record, held, **kwargs):
        self._record = server_record
        self._held = held
        super().__init__(*args, **kwargs)

    def handle(self):
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the browser gave up on a file, e.g. its tab was closed

    def do_GET(self):
        self._record.append(self.path)
        held = self._held.get(self.path.split("?")[0])
        if held:
            held.wait(120)
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class SiteServer:
    """Serves root (the parent of the site's folder) on 127.0.0.1 at a free
    port; url() names a file of the site."""

    def __init__(self, root):
        self.requests = []
        self._held = {}

        def handler(*args, **kwargs):
            return _Handler(*args, directory=root, server_record=self.requests,
                            held=self._held, **kwargs)

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.daemon_threads = True
        self.origin = f"http://127.0.0.1:{self._server.server_address[1]}"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, name="index.html", query=""):
        return self.origin + PREFIX + name + (f"?{query}" if query else "")

    def hold(self, name):
        """Keeps the answer for the site's file name back (each request for it
        waits) until the returned event is set."""
        event = threading.Event()
        self._held[PREFIX + name] = event
        return event

    def inside(self, url):
        return url.startswith(self.origin + PREFIX)

    def close(self):
        for event in self._held.values():
            event.set()
        self._server.shutdown()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
