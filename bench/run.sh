#!/usr/bin/env bash
# bench/run.sh [--runs N] [--against COMMIT] [--startup-only] [--idle-seconds S] [--settle-seconds S] [--pauses N] [--audio pulse|dummy] [--no-build]
#
# The benchmarks of ﾎﾟﾙｶﾐﾝ against a bare Qt window, in one command. Builds
# the release preset, starts its own Xvfb (and a private PulseAudio with a
# null sink, so that the game's sound opens a real device), then runs N
# interleaved rounds (7 unless told) of:
#   start-up   process start to the first frame with content, game and bare
#              window with the game's Japanese captions (and, with --against,
#              the game built from COMMIT in a temporary worktree), watched
#              from outside through X (xprobe start), in an order that turns
#              with each round; and the game's own marks of its steps on
#              the way
#   memory     peak resident set (VmHWM) 1 s after that first frame
#   pauses     error of the game's pause class while a window animates, and
#              of a timerfd reference pause (bench_pauses)
#   play       one play at five cards, fast, driven through the menus of the
#              real window by the end-to-end tests' player: elapsed time of
#              its animation against the sum of its pauses, from its trace
#   close      a close request during the shuffle, to the end of the process
#   idle       context switches of all threads over S seconds (10 unless
#              told): the game between series and while it awaits a guess,
#              the bare window at rest; each window starts a settling time
#              (3 s unless told) after the first frame or the target
# (with --startup-only, the start-up and memory rounds alone) and prints the
# table: figure, game, reference, ratio, target, met?, what the reference is
# and, with --against, the game against that commit's build. The X probe,
# the player and the trace reader are those of tests/e2e, called through
# lib/measure.py.
# Figures and logs stay in build/release/bench-results/<time>/.
# No figure is a pass or a fail: the exit status is 0 whenever it could
# measure.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
source "$here/lib/session.sh"

runs=7
idle_seconds=10
pauses=36
audio=pulse
build=yes
against=""
startup_only=no
# The idle windows start a while after the first frame or the target, so
# that they see the game at rest (the art, the icon and the sound come 150 ms
# after the first frame).
settle_seconds=3

usage() {
    sed -n '2p' "$0" | sed 's/^# //' >&2
    exit 2
}
while [[ $# -gt 0 ]]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --idle-seconds) idle_seconds=$2; shift 2 ;;
        --settle-seconds) settle_seconds=$2; shift 2 ;;
        --pauses) pauses=$2; shift 2 ;;
        --audio) audio=$2; shift 2 ;;
        --no-build) build=no; shift ;;
        --against) against=$2; shift 2 ;;
        --startup-only) startup_only=yes; shift ;;
        *) usage ;;
    esac
done

bin=$root/build/release/bin
tools=$root/build/release/bench
game=$bin/porukamin
bare=$tools/bench_bare_window
xprobe=$root/build/release/tests/e2e/xprobe
measure() {
    python3 "$here/lib/measure.py" "$1" --xprobe "$xprobe" "${@:2}"
}

build_release() {
    (cd "$root" && cmake --preset release >/dev/null) || return 1
    (cd "$root" && cmake --build --preset release) && return 0
    # Someone else's unfinished file: build what the benchmarks need, one by one.
    echo "run.sh: the whole tree did not build; building the benchmarks' own targets" >&2
    local target
    for target in porukamin porukamin_sound porukamin_sound_sdl_module bench_bare_window \
        bench_audio_stream bench_pauses xprobe; do
        (cd "$root" && cmake --build --preset release --target "$target") ||
            echo "run.sh: $target did not build" >&2
    done
}

# The game as built from an earlier commit, in a worktree of its own that
# is gone again once the program, its sound module and cues are copied out.
earlier=""
build_earlier() {
    local commit=$1 tree
    tree=$(mktemp -d /tmp/bench-earlier.XXXXXX) || return 1
    local made=no
    if git -C "$root" worktree add --detach "$tree/src" "$commit" >&2 &&
        (cd "$tree/src" && cmake --preset release >/dev/null &&
            cmake --build --preset release -j4 --target porukamin &&
            { cmake --build --preset release -j4 --target porukamin_sound ||
                echo "run.sh: no sound module at $commit; it runs silent" >&2; } &&
            { cmake --build --preset release -j4 --target porukamin_sound_sdl_module 2>/dev/null ||
                true; }) >&2; then
        mkdir -p "$out/earlier" &&
            cp -a "$tree/src/build/release/bin/." "$out/earlier/" && made=yes
    fi
    git -C "$root" worktree remove --force "$tree/src" >/dev/null 2>&1
    rm -rf "$tree"
    [[ $made == yes ]] && earlier=$out/earlier/porukamin
}

out=""
results=""
# record FIGURE SUBJECT VALUE [ROUND]
record() {
    [[ -n $3 ]] && echo "$1 $2 $3${4:+ $4}" >>"$results"
}

clean_up() {
    end_session
    [[ -n ${runtime_dir:-} ]] && rm -rf "$runtime_dir"
}
trap clean_up EXIT

# One start: first frame, then the peak resident set a second later.
startup_run() {
    local subject=$1 round=$2
    shift 2
    local name=$out/startup-$subject-$round
    if measure startup --hold-ms 1000 -- "$@" >"$name.txt" 2>"$name.log"; then
        record startup_ms "$subject" "$(value_of "$name.txt" first_frame_ms)" "$round"
        record mapped_ms "$subject" "$(value_of "$name.txt" mapped_ms)" "$round"
        record startup_cpu_ms "$subject" "$(value_of "$name.txt" first_frame_cpu_ms)" "$round"
        record vmhwm_kib "$subject" "$(value_of "$name.txt" vmhwm_kib)" "$round"
    else
        echo "run.sh: start-up of $subject not measured (round $round), see $name.log" >&2
    fi
}

# The game's own marks of its steps on the way to the first frame.
steps_run() {
    local round=$1
    local name=$out/steps-$round key value
    if measure steps -- "$game" >"$name.txt" 2>"$name.log"; then
        while IFS='=' read -r key value; do
            [[ $key == step_* ]] && record "$key" game "$value" "$round"
        done <"$name.txt"
    else
        echo "run.sh: the game's steps not measured (round $round), see $name.log" >&2
    fi
}

# A close request during the shuffle, to the end of the process.
close_run() {
    local round=$1
    local name=$out/close-$round
    if measure close --game "$game" --out "$out" --name "close-$round" \
        >"$name.txt" 2>"$name.log"; then
        record close_ms game "$(value_of "$name.txt" close_ms)" "$round"
    else
        echo "run.sh: the close of round $round not measured, see $name.log" >&2
    fi
}

# Every program whose start-up is compared, in an order that turns with each
# round, so that none is always the first after the others' ends.
startup_round() {
    local r=$1 i
    local subjects=(game bare bare_sound) commands=("$game" "$bare" "$bare --audio-stream")
    if [[ -n $earlier ]]; then
        subjects+=(earlier)
        commands+=("$earlier")
    fi
    local n=${#subjects[@]}
    for ((i = 0; i < n; ++i)); do
        local k=$(((i + r) % n))
        # shellcheck disable=SC2086 # a command and its options
        startup_run "${subjects[k]}" "$r" ${commands[k]}
    done
}

pause_run() {
    local kind=$1 count=$2 round=$3
    local name=$out/pauses-$kind-$round
    if "$tools/bench_pauses" --count "$count" --kind "$kind" >"$name.txt" 2>"$name.log"; then
        record pause_median_ms "$kind" "$(value_of "$name.txt" median_error_ms)"
        record pause_max_ms "$kind" "$(value_of "$name.txt" max_error_ms)"
    else
        echo "run.sh: pauses ($kind) not measured (round $round)" >&2
    fi
}

idle_bare_run() {
    local round=$1
    local name=$out/idle-bare-$round
    if measure idle --seconds "$idle_seconds" --settle "$settle_seconds" -- "$bare" \
        >"$name.txt" 2>"$name.log"; then
        record idle bare "$(value_of "$name.txt" idle)"
        record idle_settling bare "$(value_of "$name.txt" idle_settling)"
    else
        echo "run.sh: the bare window's rest not measured (round $round), see $name.log" >&2
    fi
}

# The game with its trace log on: idle between series, then one play at
# five cards, fast, up to the target; idle again while it awaits a guess.
play_run() {
    local round=$1
    local name=$out/play-$round key
    measure play --game "$game" --seconds "$idle_seconds" --settle "$settle_seconds" \
        ${PULSE_PID:+--server "$PULSE_PID"} \
        --out "$out" --name "play-$round" >"$name.txt" 2>"$name.log" ||
        echo "run.sh: the play of round $round not wholly measured, see $name.log" >&2
    for key in idle_between_series idle_between_series_settling idle_awaiting_guess \
        idle_awaiting_guess_settling play_elapsed_ms play_pauses_ms play_late_ms \
        server_switches server_cpu_ms; do
        record "$key" game "$(value_of "$name.txt" "$key")"
    done
    record server_suspended game "$(suspended "$(value_of "$name.txt" server_sink)")"
}

# 1 when the sink state measure.py saw is SUSPENDED, 0 for another, nothing
# when none was seen.
suspended() {
    case $1 in
        SUSPENDED) echo 1 ;;
        "" | -) ;;
        *) echo 0 ;;
    esac
}

# The sound server with no program of the bench running, over the same
# time as the game's quiet window.
server_run() {
    local round=$1
    local name=$out/server-$round key
    [[ -n ${PULSE_PID:-} ]] || return 0
    if python3 "$here/lib/measure.py" server --pid "$PULSE_PID" --seconds "$idle_seconds" \
        >"$name.txt" 2>"$name.log"; then
        for key in server_switches server_cpu_ms; do
            record "$key" none "$(value_of "$name.txt" "$key")"
        done
        record server_suspended none "$(suspended "$(value_of "$name.txt" server_sink)")"
    else
        echo "run.sh: the sound server at rest not measured (round $round), see $name.log" >&2
    fi
}

run_round() {
    local r=$1
    echo "round $r of $runs" >&2
    startup_round "$r"
    [[ -x $game_alone ]] && startup_run game_without_sound "$r" "$game_alone"
    steps_run "$r"
    [[ $startup_only == yes ]] && return
    pause_run game "$pauses" "$r"
    pause_run timerfd "$((pauses / 2))" "$r"
    [[ -x $game ]] && play_run "$r"
    [[ -x $game ]] && close_run "$r"
    idle_bare_run "$r"
    server_run "$r"
}

print_header() {
    echo "ﾎﾟﾙｶﾐﾝ benchmarks, $(date '+%Y-%m-%d %H:%M'), $runs rounds"
    echo "machine: $(nproc) CPUs, $(uname -r), Qt $(pkg-config --modversion Qt6Core 2>/dev/null ||
        echo '?'), Xvfb 1280x1024x24, audio: $audio_in_use"
    echo "figures and logs: $out"
    [[ -n $earlier ]] && echo "earlier build: $against ($(git -C "$root" log -1 --format='%h %s' "$against"))"
    echo
}

main() {
    if [[ $build == yes ]]; then
        build_release || { echo "run.sh: the release preset did not configure" >&2; exit 1; }
    fi
    for tool in "$xprobe" "$bare" "$tools/bench_pauses"; do
        [[ -x $tool ]] || { echo "run.sh: $tool is missing" >&2; exit 1; }
    done
    [[ -x $game ]] || echo "run.sh: $game is missing; the game's figures stay empty" >&2

    out=$root/build/release/bench-results/$(date +%Y%m%d-%H%M%S)
    mkdir -p "$out"
    results=$out/results.txt
    : >"$results"
    record idle_window_s setting "$idle_seconds"
    record idle_settle_s setting "$settle_seconds"
    if [[ -n $against ]]; then
        build_earlier "$against" ||
            { echo "run.sh: $against did not build; no column against it" >&2; against=""; }
    fi

    start_xvfb || exit 1
    runtime_dir=$(mktemp -d /tmp/bench-runtime.XXXXXX) && chmod 700 "$runtime_dir"
    export XDG_RUNTIME_DIR=$runtime_dir QT_QPA_PLATFORM=xcb
    unset QT_LOGGING_RULES QT_MESSAGE_PATTERN SDL_AUDIODRIVER
    audio_in_use=$audio
    if [[ $audio == pulse ]] && ! start_pulse; then
        echo "run.sh: no PulseAudio; SDL's dummy driver instead" >&2
        audio_in_use=dummy
    fi
    [[ $audio_in_use == dummy ]] && export SDL_AUDIODRIVER=dummy

    # For finding out what the sound costs on the way to the first frame: a
    # copy of the game in a folder of its own, with the cues but without the
    # sound module beside it, so that it runs silent.
    game_alone=$out/without-sound/porukamin
    mkdir -p "$out/without-sound"
    cp "$game" "$bin"/k0?.wav "$out/without-sound/" 2>/dev/null

    # One start of each first, not counted: it fills the page cache.
    measure startup -- "$game" >/dev/null 2>&1
    measure startup -- "$bare" >/dev/null 2>&1
    [[ -n $earlier ]] && measure startup -- "$earlier" >/dev/null 2>&1

    local r
    for ((r = 1; r <= runs; ++r)); do
        run_round "$r"
    done

    print_header | tee "$out/table.txt"
    python3 "$here/lib/report.py" "$results" ${against:+"$(git -C "$root" rev-parse --short "$against")"} |
        tee -a "$out/table.txt"
    [[ -s $results ]]
}

main
