#!/usr/bin/env bash
# bench/screen.sh [--rounds N] [--only "bare openbox weston weston-pixman wine web"] [--no-build]
#
# Step to screen on every front end: N rounds (3 unless told) of one whole
# play at five cards, fast, on each front end, each picture change of it
# timed from the trace line of its step to the first frame on the screen that
# shows it (bench/screen/measure.py), then a table of the delays pooled over
# the rounds (bench/screen/summary.py). The front ends, in turns in each
# round:
#   bare      the Linux program on its own Xvfb, no window manager
#   openbox   the same under openbox
#   weston    the same as a Wayland client of Weston, whose output is a
#             window on the Xvfb, drawn with OpenGL (llvmpipe here)
#   weston-pixman   the same with Weston's software renderer
#   wine      porukamin.exe under Wine on its own Xvfb
#   web       the page in headless Chromium (DevTools screencast)
# The X11, Wayland and Wine screens are watched from outside by
# bench_screen_watch through the X server; the page's frames come from the
# browser. Builds the release preset (the program and the watcher), mingw
# for wine and wasm for web, unless --no-build. Everything each round left
# (trace, watcher's log, steps one by one, a screenshot at the prompt) stays
# in build/release/bench-results/screen-<time>/. No figure passes or fails
# anything: the exit status is 0 whenever every round could measure.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

rounds=3
only="bare openbox weston weston-pixman wine web"
build=yes
usage() {
    sed -n '2p' "$0" | sed 's/^# //' >&2
    exit 2
}
while [[ $# -gt 0 ]]; do
    case $1 in
        --rounds) rounds=$2; shift 2 ;;
        --only) only=$2; shift 2 ;;
        --no-build) build=no; shift ;;
        *) usage ;;
    esac
done

wants() {
    [[ " $only " == *" $1 "* ]]
}

if [[ $build == yes ]]; then
    presets=(release)
    wants wine && presets+=(mingw)
    wants web && presets+=(wasm)
    for preset in "${presets[@]}"; do
        echo "building $preset ..." >&2
        (cd "$root" && cmake --preset "$preset" >/dev/null &&
            cmake --build --preset "$preset" -j 6 >/dev/null) ||
            { echo "the $preset build failed" >&2; exit 1; }
    done
fi

release=$root/build/release
mingw=$root/build/mingw
watch=$release/bench/bench_screen_watch
out=$release/bench-results/screen-$(date +%Y%m%d-%H%M%S)
mkdir -p "$out"
export PYTHONDONTWRITEBYTECODE=1 SDL_AUDIODRIVER=dummy

run() {
    local front_end=$1 round=$2
    local folder=$out/$front_end-$round
    local measure=(python3 "$here/screen/measure.py")
    case $front_end in
        bare | openbox | weston)
            measure+=(x11 --desktop "$front_end" --game "$release/bin/porukamin"
                --watch "$watch" --xprobe "$release/tests/e2e/xprobe") ;;
        weston-pixman)
            measure+=(x11 --desktop weston --pixman --game "$release/bin/porukamin"
                --watch "$watch" --xprobe "$release/tests/e2e/xprobe") ;;
        wine)
            measure+=(wine --bin "$mingw/bin" --probe "$mingw/tests/windows/probe/win_probe.exe"
                --prefix "$mingw/tests/windows/wineprefix"
                --xprobe "$mingw/tests/windows/host/xprobe" --watch "$watch") ;;
        web)
            measure+=(web --site "$root/build/wasm/site") ;;
    esac
    mkdir -p "$folder"
    if "${measure[@]}" --out "$folder" >"$folder/figures.txt" 2>"$folder/log.txt"; then
        echo "round $round, $front_end: $(grep -E '^(steps|lost|delay_ms_median|delay_ms_max)=' \
            "$folder/figures.txt" | tr '\n' ' ')" >&2
    else
        echo "round $round, $front_end: not measured ($(tail -n 1 "$folder/log.txt"))" >&2
        failed=$((failed + 1))
    fi
}

failed=0
read -r -a order <<<"$only"
for round in $(seq "$rounds"); do
    for front_end in "${order[@]}"; do
        run "$front_end" "$round"
    done
    # The next round in another order: a busy moment of the shared machine
    # falls on every front end alike.
    order=("${order[@]:1}" "${order[0]}")
done

python3 "$here/screen/summary.py" "$out" | tee "$out/table.txt"
echo "results: $out"
((failed == 0))
