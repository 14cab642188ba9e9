#!/usr/bin/env bash
# Builds ﾎﾟﾙｶﾐﾝ and runs every test: the sources against the formatting and
# lint rules, the Linux program (release, warnings are errors), the same with
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows program
# cross-built with MinGW-w64 (its tests and end-to-end plays under Wine, its
# packages installed and removed there), the web page (the core's tests
# under node, the page played in headless Chromium) and the fuzzers of what
# the game reads from outside (clang's libFuzzer, each run over its corpus
# for a fixed number of inputs). Every test that needs an X server, a window manager or a sound
# server starts its own; nothing needs a display or a sound card of the
# machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test

jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
status=0
step() { echo "=== $*"; }

step "format"
tools/lint.sh format || status=1

for preset in release asan mingw wasm fuzz; do
  step "$preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [[ $preset == release || $preset == mingw || $preset == wasm ]]; then
    step "$preset: clang-tidy"
    tools/lint.sh tidy "build/$preset" || status=1
  fi
  step "$preset: tests"
  ctest --preset "$preset" -j "$jobs" --output-on-failure || status=1
done

step "packages: the same bytes from a second build"
tests/release/test_reproducible.py --jobs "$jobs" || status=1
exit $status
