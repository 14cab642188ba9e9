#!/usr/bin/env bash
# bench/windows/run.sh [--runs N] [--pauses N] [--no-build]
#
# The benchmarks of the Windows program under Wine, in one command: builds
# the mingw preset, starts its own Xvfb and a Wine session (a copy of the
# tests' prefix, which it makes first if need be), and runs N interleaved
# rounds (7 unless told) of the start-up to the first frame and the peak
# working set of porukamin.exe and of a bare Win32 window of the same size
# and menu bar, and of the error of the program's pauses and of a plain
# waitable timer. Prints the table with the goals; the exit status is 0
# whenever it could measure. Figures and logs stay in
# build/mingw/bench-results/<time>/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=yes
args=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --no-build) build=no; shift ;;
    --runs|--pauses) args+=("$1" "$2"); shift 2 ;;
    *) sed -n '2p' "$0" | sed 's/^# //' >&2; exit 2 ;;
  esac
done
cd "$root"
if [[ $build == yes ]]; then
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw -j4
fi
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$root/tests/e2e:$root/tests/windows"
exec python3 "$here/measure.py" --build build/mingw --xprobe build/mingw/tests/windows/host/xprobe "${args[@]}"
