#!/usr/bin/env bash
# Builds ﾎﾟﾙｶﾐﾝ and runs every test: the release build, the build with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the game core cross-
# built for Windows (its tests run under Wine, its version resource is read
# back). Tests that need a real X server get one from the Xvfb started here;
# nothing needs a display or a sound card of the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test

# A private X server for the end-to-end tests.
display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
status=0
for preset in release asan mingw; do
  echo "=== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
