#!/usr/bin/env bash
# bench/smoke.sh TOOLS_DIR
#
# Proves that each benchmark tool works, briefly, on a private Xvfb: the
# start-up probe fires on painted panels and only on them, the pause bench
# measures, the menu geometry names the game's six entries, and the log
# readers of bench/run.sh compute the right figures from known input. No
# figure is judged against a speed. Exit status 77 (skipped) without Xvfb.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tools=${1:?usage: smoke.sh TOOLS_DIR}
source "$here/lib/session.sh"

command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
scratch=$(mktemp -d /tmp/bench-smoke.XXXXXX)
trap 'end_session; rm -rf "$scratch"' EXIT
start_xvfb || exit 1
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch
chmod 700 "$scratch"

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok    $what"
    else
        echo "FAIL  $what"
        failures=$((failures + 1))
    fi
}

is_number() {
    [[ $1 =~ ^[0-9]+(\.[0-9]+)?$ ]]
}
at_least() {
    python3 -c "import sys; sys.exit(0 if float('$1') >= float('$2') else 1)"
}

# --- bench_xpoll on the bare window ------------------------------------------
"$tools/bench_xpoll" --hold-ms 100 -- "$tools/bench_bare_window" >"$scratch/plain" 2>/dev/null
status=$?
first=$(value_of "$scratch/plain" first_frame_ms)
mapped=$(value_of "$scratch/plain" mapped_ms)
peak=$(value_of "$scratch/plain" vmhwm_kib)
pid=$(value_of "$scratch/plain" pid)
check "xpoll measures the bare window" test "$status" -eq 0
check "xpoll gives a first frame and a peak resident set" \
    eval 'is_number "$first" && is_number "$peak" && ((peak > 0))'
check "content comes no earlier than the mapped window" at_least "${first:-0}" "${mapped:-1e9}"
check "xpoll ends the program it started" eval '! kill -0 "${pid:-0}" 2>/dev/null'

# A window without its panels must never count as a first frame.
"$tools/bench_xpoll" --timeout-ms 1500 -- "$tools/bench_bare_window" --no-panels \
    >"$scratch/none" 2>/dev/null
status=$?
check "no frame is found where no panels are painted" test "$status" -eq 2
check "  ...and the window was seen, so it is the content that was missing" \
    is_number "$(value_of "$scratch/none" mapped_ms)"
check "  ...and no first frame is printed" test -z "$(value_of "$scratch/none" first_frame_ms)"

# Panels painted 400 ms after the start: the probe waits for them.
"$tools/bench_xpoll" -- "$tools/bench_bare_window" --paint-delay-ms 400 \
    >"$scratch/late" 2>/dev/null
check "late panels are waited for" at_least "$(value_of "$scratch/late" first_frame_ms)" 400

"$tools/bench_xpoll" --timeout-ms 5000 -- /bin/true >/dev/null 2>&1
check "a program that ends without a window is reported" test $? -eq 2

# --- bench_pauses --------------------------------------------------------------
for kind in game timerfd; do
    "$tools/bench_pauses" --count 3 --kind "$kind" >"$scratch/pauses-$kind" 2>/dev/null
    check "pauses ($kind) run" test $? -eq 0
    check "  ...all three are measured" test "$(value_of "$scratch/pauses-$kind" pauses)" = 3
    check "  ...while the window repaints" \
        eval '(( $(value_of "$scratch/pauses-$kind" frames) > 1 ))'
    check "  ...with error figures" eval \
        'is_number "$(value_of "$scratch/pauses-$kind" median_error_ms)" &&
         is_number "$(value_of "$scratch/pauses-$kind" max_error_ms)"'
done
"$tools/bench_pauses" --kind sundial >/dev/null 2>&1
check "an unknown pause kind is refused" test $? -eq 1

# --- bench_menu_geometry -------------------------------------------------------
"$tools/bench_menu_geometry" >"$scratch/menu" 2>/dev/null
check "the game's six menu bar entries, in their order" \
    test "$(awk '$1 != "height" { printf "%s ", $1 }' "$scratch/menu")" \
    = "mnuSTART mnuEND mnuGARA mnuKAZU mnuSPEED mnuHELP "
check "  ...from left to right within the window's width" \
    awk '$1 != "height" { if ($2 <= last || $2 >= 417) bad = 1; last = $2 } END { exit bad }' \
    "$scratch/menu"

# --- the log readers of run.sh ---------------------------------------------------
python3 "$here/lib/play_trace.py" "$here/testdata/play.trace" >"$scratch/play"
stretch_of() {
    local key
    for key in elapsed_ms pauses_ms pauses late_ms; do
        printf '%s ' "$(value_of "$scratch/play" "$1_$key")"
    done
}
check "play trace: the deal stretch, from its first pause to the memorise message" \
    test "$(stretch_of deal)" = "1504 1500 6 4 "
check "play trace: from the memorise message to the target, work between pauses apart" \
    test "$(stretch_of rest)" = "2133 2100 4 30 "
head -n 20 "$here/testdata/play.trace" >"$scratch/cut.trace"
python3 "$here/lib/play_trace.py" "$scratch/cut.trace" >/dev/null 2>&1
check "play trace: a log cut before the target is refused" test $? -eq 1

sleep 30 &
sleeper=$!
python3 "$here/lib/ctxt.py" "$sleeper" 0.2 >"$scratch/ctxt"
kill "$sleeper"
check "context switches of a sleeping process" \
    test "$(value_of "$scratch/ctxt" total) $(value_of "$scratch/ctxt" threads)" = "0 1"

python3 "$here/lib/report.py" "$here/testdata/results.txt" >"$scratch/table"
check "report: start-up ratio 110/100 meets 1.15" \
    grep -qE '^start-up to first frame \(ms\) +110\.0 +100\.0 +1\.100 +ratio ≤ 1\.15 +yes +2$' \
    "$scratch/table"
check "report: the largest pause error is the largest of all runs" \
    grep -qE '^pause error, largest \(ms\) +2\.500 +0\.400 .* NO ' "$scratch/table"
check "report: 12720 ms against 12650 ms of pauses misses 0.5 %" \
    grep -qE '^play animation.* 12720 +12650 +1\.006 .* NO ' "$scratch/table"
check "report: idle switches far above the bare window's" \
    grep -qE '^idle switches, awaiting a guess \(10 s\) +890 +0 .* NO ' "$scratch/table"

echo "$failures failed"
((failures == 0))
