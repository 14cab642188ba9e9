#!/usr/bin/env python3
"""cmake --install into a DESTDIR tree for one prefix: everything lands
under DESTDIR (watched with strace), the tree holds exactly the files the
install lists, the command is a relative link, the catalogs lie under the
prefix's share/locale, the desktop entry starts it by its full path, and the
game started through the entry, with a PATH that lacks the prefix's bin/,
plays in Japanese and in English."""

import os
import re
import subprocess
import tempfile

from installed import (MINIMAL_PATH, arguments, check_catalogs, check_desktop_entry,
                       check_relative_link, entry_command, entry_path, log, need, play_installed,
                       require, run_test, tree)

WRITES = ("creat,open,openat,mkdir,mkdirat,symlink,symlinkat,link,linkat,rename,renameat,"
          "renameat2,unlink,unlinkat,rmdir,chmod,fchmodat,truncate,utimensat")
_CALL = re.compile(r'^(\d+)\s+(\w+)\((.*)$')
_RESUMED = re.compile(r"^(\d+)\s+<\.\.\. \w+ resumed>")
_RESULT = re.compile(r"\)\s+=\s+(-?\d+)")
_PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')
_WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC")


def written_paths(log_path, cwd):
    """Every path that a call in the strace log changed: the calls that
    succeeded (a folder made that was there already changes nothing)."""
    paths, pending = set(), {}
    with open(log_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            call = _CALL.match(line)
            resumed = _RESUMED.match(line)
            if call:
                pid, name, rest = call.groups()
                if name in ("open", "openat") and not _WRITE_FLAGS.search(rest):
                    continue
                quoted = _PATH.findall(rest.split(") = ")[0])
                # symlink(target, link): the target is text, not a path written.
                if name in ("symlink", "symlinkat"):
                    quoted = quoted[1:]
                if "<unfinished ...>" in rest:
                    pending[pid] = quoted
                    continue
            elif resumed and resumed.group(1) in pending:
                quoted, rest = pending.pop(resumed.group(1)), line
            else:
                continue
            result = _RESULT.search(rest)
            if result is None or int(result.group(1)) >= 0:
                paths.update(os.path.normpath(os.path.join(cwd, p)) for p in quoted)
    return paths


def body(args):
    strace = need("strace")
    cmake = args.cmake
    with tempfile.TemporaryDirectory() as scratch:
        destdir = os.path.join(scratch, "stage")
        trace = os.path.join(args.artefacts, "install.strace.txt")
        env = dict(os.environ, DESTDIR=destdir)
        done = subprocess.run([strace, "-f", "-qq", "-e", f"trace={WRITES}", "-o", trace,
                               cmake, "--install", args.build_dir, "--prefix", args.prefix],
                              env=env, cwd=scratch, capture_output=True, text=True)
        log(done.stdout.strip())
        require(done.returncode == 0, f"cmake --install failed: {done.stderr.strip()}")

        manifest = os.path.join(args.build_dir, "install_manifest.txt")
        outside = sorted(p for p in written_paths(trace, scratch)
                         if not (p == destdir or p.startswith(destdir + os.sep)
                                 or p == manifest or p.startswith("/dev/")))
        require(not outside, f"the install wrote outside DESTDIR: {outside}")

        # The list names the files as they will be seen, without DESTDIR.
        with open(manifest, encoding="utf-8") as listed:
            installed = {line.strip().lstrip("/") for line in listed if line.strip()}
        found = tree(destdir)
        require(found == installed, f"the tree and the install's list differ: "
                f"{sorted(found ^ installed)}")
        prefix = os.path.join(destdir, args.prefix.lstrip("/"))
        require(all(p.startswith(args.prefix.lstrip("/") + os.sep) for p in installed),
                f"files installed outside the prefix {args.prefix}")

        command = os.path.join(prefix, "bin", "porukamin")
        folder = os.path.join(prefix, args.private_dir)
        check_relative_link(command, os.path.join(folder, "porukamin"))
        share = os.path.join(prefix, "share")
        check_catalogs(share)
        check_desktop_entry(entry_path(share), os.path.join(args.prefix, "bin", "porukamin"))
        require(entry_command(share, destdir) == command,
                f"the entry does not start {command}")
        for language in ("ja", "en"):
            play_installed(args, command, folder, share, name=f"staged-{language}",
                           search_path=MINIMAL_PATH, language=language)
        require(tree(destdir) == installed, "the play left files in the installed tree: "
                f"{sorted(tree(destdir) - installed)}")


def options(parser):
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--private-dir", required=True,
                        help="the program's folder, relative to the prefix")


if __name__ == "__main__":
    run_test(body, arguments(options, needs=("--xprobe",)))
