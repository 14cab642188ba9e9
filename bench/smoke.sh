#!/usr/bin/env bash
# bench/smoke.sh TOOLS_DIR XPROBE GAME
#
# Proves that each benchmark tool works, briefly, on a private Xvfb: the
# start-up probe fires on painted panels and only on them, the pause bench
# measures, the player drives one play of the game through its real menus,
# the log readers of bench/run.sh compute the right figures from known
# input, and so does the step-to-screen reader of bench/screen.sh, whose
# watcher then times one watched play. No figure is judged against a speed. Exit status 77 (skipped)
# without Xvfb.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tools=${1:?usage: smoke.sh TOOLS_DIR XPROBE GAME}
xprobe=${2:?usage: smoke.sh TOOLS_DIR XPROBE GAME}
game=${3:?usage: smoke.sh TOOLS_DIR XPROBE GAME}
source "$here/lib/session.sh"

command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
scratch=$(mktemp -d /tmp/bench-smoke.XXXXXX)
trap 'end_session; rm -rf "$scratch"' EXIT
start_xvfb || exit 1
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch SDL_AUDIODRIVER=dummy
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

# --- xprobe start (through measure.py) on the bare window -------------------
startup() {
    python3 "$here/lib/measure.py" startup --xprobe "$xprobe" "$@" 2>/dev/null
}
startup --hold-ms 100 -- "$tools/bench_bare_window" >"$scratch/plain"
status=$?
first=$(value_of "$scratch/plain" first_frame_ms)
mapped=$(value_of "$scratch/plain" mapped_ms)
peak=$(value_of "$scratch/plain" vmhwm_kib)
pid=$(value_of "$scratch/plain" pid)
check "the start-up probe measures the bare window" test "$status" -eq 0
check "  ...with a first frame and a peak resident set" \
    eval 'is_number "$first" && is_number "$peak" && ((peak > 0))'
check "  ...content no earlier than the mapped window" at_least "${first:-0}" "${mapped:-1e9}"
check "  ...and ends the program it started" eval '! kill -0 "${pid:-0}" 2>/dev/null'

# The marks of its steps, on the clock of the probe's start.
python3 "$here/lib/measure.py" steps --xprobe "$xprobe" -- "$tools/bench_bare_window" \
    >"$scratch/steps" 2>/dev/null
check "the window's own marks of its steps are read" \
    eval 'is_number "$(value_of "$scratch/steps" step_main)" &&
          is_number "$(value_of "$scratch/steps" step_first-paint)"'
check "  ...in order, and the first paint no later than the first frame seen" eval \
    'at_least "$(value_of "$scratch/steps" step_first-paint)" "$(value_of "$scratch/steps" step_main)" &&
     at_least "$(value_of "$scratch/steps" first_frame_ms)" "$(value_of "$scratch/steps" step_first-paint)"'

# A window without its panels must never count as a first frame.
"$xprobe" start --timeout-ms 1500 --client 417x266 --expect 16,200,FF8080 -- \
    "$tools/bench_bare_window" --no-panels >"$scratch/none" 2>/dev/null
status=$?
check "no frame is found where no panels are painted" test "$status" -eq 1
check "  ...and the window was seen, so it is the content that was missing" \
    is_number "$(value_of "$scratch/none" mapped_ms)"
check "  ...and no first frame is printed" test -z "$(value_of "$scratch/none" first_frame_ms)"

# Panels painted 400 ms after the start: the probe waits for them.
startup -- "$tools/bench_bare_window" --paint-delay-ms 400 >"$scratch/late"
check "late panels are waited for" at_least "$(value_of "$scratch/late" first_frame_ms)" 400

"$xprobe" start --timeout-ms 5000 --client 417x266 -- /bin/true >/dev/null 2>&1
check "a program that ends without a window is reported" test $? -eq 1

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

# --- one play of the game, driven on its real window ---------------------------
python3 "$here/lib/measure.py" play --xprobe "$xprobe" --game "$game" --seconds 0.3 \
    --settle 0.1 --out "$scratch" --name play >"$scratch/play-figures" 2>"$scratch/play.log"
check "the player chooses five cards, fast, and plays to the target" \
    test "$(value_of "$scratch/play-figures" play_pauses_ms)" = 12650
check "  ...timed by the trace, no shorter than its pauses" \
    at_least "$(value_of "$scratch/play-figures" play_elapsed_ms)" 12650
check "  ...with both rests counted" eval \
    'is_number "$(value_of "$scratch/play-figures" idle_between_series)" &&
     is_number "$(value_of "$scratch/play-figures" idle_awaiting_guess)"'

python3 "$here/lib/measure.py" close --xprobe "$xprobe" --game "$game" --out "$scratch" \
    --name close >"$scratch/close" 2>"$scratch/close.log"
check "a close request at the shuffle is timed to the end of the game" \
    is_number "$(value_of "$scratch/close" close_ms)"

# --- step to screen (screen.sh) ---------------------------------------------------
# A saved play of two places: one blink that no frame showed, one step shown
# 30 ms late, the first steps leaving the places as they were.
python3 "$here/screen/measure.py" saved --trace "$here/testdata/screen.trace" \
    --watch "$here/testdata/screen.watch" --out "$scratch/saved" >"$scratch/saved.txt" 2>&1
check "step to screen: 9 changing steps, delays 1 to 30 ms, median 4.75 ms, 7 within a frame" \
    test "$(value_of "$scratch/saved.txt" steps) $(value_of "$scratch/saved.txt" delay_ms_min)
$(value_of "$scratch/saved.txt" delay_ms_median) $(value_of "$scratch/saved.txt" delay_ms_max)
$(value_of "$scratch/saved.txt" within_frame)" = "9 1.00
4.75 30.00
7"
check "  ...the blink that no frame showed is the one lost step" eval \
    'test "$(value_of "$scratch/saved.txt" lost)" = 1 &&
     grep -qE "^ +2000\.000 +Pic1 P06 +LOST$" "$scratch/saved/saved.steps.txt"'
check "  ...and the back it left on the screen is no change of the step after it" \
    grep -qE "^ +2200\.000 +Pic1 P00 +no change$" "$scratch/saved/saved.steps.txt"

# One watched play on a private Xvfb: every step of five cards, fast, is
# found (47 pictures and the prompt), none on a frame before its own line.
python3 "$here/screen/measure.py" x11 --game "$game" --watch "$tools/bench_screen_watch" \
    --xprobe "$xprobe" --out "$scratch/watched" >"$scratch/watched.txt" 2>"$scratch/watched.log"
check "step to screen: a watched play of the game, its 48 changing steps timed" \
    test "$(value_of "$scratch/watched.txt" steps)" = 48
check "  ...on the watcher's clock: no frame before its step" \
    at_least "$(value_of "$scratch/watched.txt" delay_ms_min)" -1.5

# --- the log readers of run.sh ---------------------------------------------------
figures() {
    python3 "$here/lib/measure.py" figures "$1" 2>/dev/null |
        awk -F= '{ printf "%s ", $2 }'
}
check "play trace: both stretches' elapsed time, pauses and lateness, work between apart" \
    test "$(figures "$here/testdata/play.trace")" = "3637 3600 34 "
head -n 20 "$here/testdata/play.trace" >"$scratch/cut.trace"
python3 "$here/lib/measure.py" figures "$scratch/cut.trace" >/dev/null 2>&1
check "play trace: a log cut before the target is refused" test $? -eq 1

sleep 30 &
sleeper=$!
python3 "$here/lib/measure.py" switches "$sleeper" 0.2 >"$scratch/ctxt"
kill "$sleeper"
check "context switches of a sleeping process" \
    test "$(value_of "$scratch/ctxt" total) $(value_of "$scratch/ctxt" threads)" = "0 1"

# A thread that wakes 30 times and ends while it is watched (as SDL's audio
# thread does when the sound closes its device) still counts; it lingers
# longer than measure.py's looks are apart.
python3 -c 'import threading, time
time.sleep(0.3)
worker = threading.Thread(target=lambda: [time.sleep(t) for t in [0.005] * 30 + [0.3]])
worker.start()
worker.join()
time.sleep(30)' &
sleeper=$!
python3 "$here/lib/measure.py" switches "$sleeper" 1 >"$scratch/ctxt"
kill "$sleeper"
check "context switches of a thread that ended meanwhile" \
    eval 'at_least "$(value_of "$scratch/ctxt" total)" 30 && test "$(value_of "$scratch/ctxt" threads)" = 1'

python3 "$here/lib/report.py" "$here/testdata/results.txt" 1234abc >"$scratch/table"
check "report: start-up is the median of each round's ratio (1.111, 1.091), which misses 1.05" \
    grep -qE '^start-up to first frame \(ms\) +110\.0 +100\.0 +1\.101 +ratio ≤ 1\.05 +NO +2 +bare window, Japanese captions +1\.225$' \
    "$scratch/table"
check "  ...against the earlier build (80 and 100 ms) in a column named by its commit" \
    grep -qE '^figure .*reference is +vs 1234abc$' "$scratch/table"
check "  ...and the two halves of the rounds are held side by side" \
    grep -qE 'odd rounds 1\.111, even rounds 1\.091: they differ by 1\.9 %' "$scratch/table"
check "report: the game's steps in the order they came, each with its own time" \
    grep -qE '^  main +13\.0 +\+ 13\.0$' "$scratch/table"
check "report: peak RSS 40/30 MiB misses 1.15" \
    grep -qE '^peak RSS, frame \+ 1 s \(MiB\) +40\.0 +30\.0 +1\.333 +ratio ≤ 1\.15 +NO ' "$scratch/table"
check "report: peak RSS 40/36 MiB against the bare window with an audio stream misses 1.05" \
    grep -qE '^  against bare \+ audio stream \(MiB\) +40\.0 +36\.0 +1\.111 +ratio ≤ 1\.05 +NO ' "$scratch/table"
check "report: a server busier with the game than without misses, its processor time alike meets" \
    eval "grep -qE '^sound server, game quiet: switches \(10 s\) +2300 +250 .* NO ' '$scratch/table' &&
          grep -qE '^  its processor time \(ms\) +40\.0 +40\.0 +1\.000 .* yes ' '$scratch/table'"
check "report: a sink that stayed awake with the game" \
    grep -qE '^  sink suspended \(rounds\) +0 +1 .* NO ' "$scratch/table"
check "report: a close in 80 ms meets 200 ms; the cue onset row waits for its figures" \
    eval "grep -qE '^close at the shuffle, to exit \(ms\) +80 .* ≤ 200 ms +yes ' '$scratch/table' &&
          grep -qE '^cue onset, median \(ms\) +— ' '$scratch/table'"
check "report: the largest pause error is the largest of all runs" \
    grep -qE '^pause error, largest \(ms\) +2\.500 +0\.400 .* NO ' "$scratch/table"
check "report: 12720 ms against 12650 ms of pauses misses 0.5 %" \
    grep -qE '^play animation.* 12720 +12650 +1\.006 .* NO ' "$scratch/table"
check "report: idle switches far above the bare window's" \
    grep -qE '^idle switches, awaiting a guess \(10 s\) +890 +0 .* NO ' "$scratch/table"

echo "$failures failed"
((failures == 0))
