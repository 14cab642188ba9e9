#!/usr/bin/env bash
# bench/cue_onset.sh [--cues "N ..."] [--silences "S ..."] [--rest-seconds S] [--bin DIR] [--no-build]
#
# Cue onset: from the request that starts a cue (the game's Play, through
# the sound module, as cue_probe makes it) to the cue's first sample at a
# PulseAudio sink, median and largest over N cues after each silence (20,
# 20 and 5 cues after 0.1 s, 3 s and 30 s unless told; one N for all, or one
# per silence). The sink is a pipe sink that paces itself by the clock, as a
# sound card does, and suspends when idle (module-suspend-on-idle, its
# default 5 s), so that a cue after a long silence wakes a suspended sink.
# Then the sound server at rest: its context switches and processor time
# over S seconds (10 unless told) with no game, and 10 s after the last cue
# of the game's player, through the server (the game's way) and through
# SDL's own audio (as the game played before); the player's own switches;
# and the sink's state. Goals: onset median <= 15 ms, every cue <= 30 ms;
# the server with the game quiet within 10 % of no game, the sink
# suspended; the player 0.
#
# Builds the release preset's cue_probe and sink_recorder (or takes the
# player and cue_probe from another build's bin folder given by --bin, to
# compare), starts its own PulseAudio, records the sink's pipe with the
# silences shuffled among each other, and prints the figures.
# sink_recorder explains how the recording is read and timed. About 7
# minutes with the defaults; a run of long silences:
# --silences 300 --cues 2. The recording, the requests and the tables stay
# in build/release/bench-results/cue-onset-<time>-*/. No figure passes or
# fails anything.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

cues="20 20 5"
silences="0.1 3 30"
rest_seconds=10
bin=$root/build/release/bin
# The recorder is always this tree's, also for a program given by --bin.
recorder=$root/build/release/bin/sink_recorder
build=yes

usage() {
    sed -n '2p' "$0" | sed 's/^# //' >&2
    exit 2
}
while [[ $# -gt 0 ]]; do
    case $1 in
        --cues) cues=$2; shift 2 ;;
        --silences) silences=$2; shift 2 ;;
        --rest-seconds) rest_seconds=$2; shift 2 ;;
        --bin) bin=$(cd "$2" && pwd); build=no; shift 2 ;;
        --no-build) build=no; shift ;;
        *) usage ;;
    esac
done

for tool in pulseaudio pactl python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool (tools/install-deps.sh --test)" >&2; exit 1; }
done
if [[ $build == yes || ! -x $recorder ]]; then
    (cd "$root" && cmake --preset release >/dev/null &&
        cmake --build --preset release -j4 --target cue_probe sink_recorder) ||
        exit 1
fi

mkdir -p "$root/build/release/bench-results"
out=$(mktemp -d "$root/build/release/bench-results/cue-onset-$(date +%Y%m%d-%H%M%S)-XXXX")
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
# The game's choice of sound module: the server's.
unset SDL_AUDIODRIVER

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit --log-target=file:"$out/pulse.log" \
    --load="module-pipe-sink sink_name=pipesink file=$work/sink.pcm format=s16le rate=48000 channels=1 use_system_clock_for_timing=yes" \
    --load="module-native-protocol-unix" --load="module-suspend-on-idle" &
server_pid=$!
pids+=("$server_pid")
sink_state() {
    pactl list short sinks 2>/dev/null | awk '$2 == "pipesink" {print $NF}'
}
for _ in $(seq 100); do
    [[ -n $(sink_state) ]] && break
    sleep 0.05
done
[[ -n $(sink_state) ]] || { echo "the private PulseAudio server did not start" >&2; exit 1; }

# The schedule: the five cues in turn, each after one of the silences, the
# silences in a shuffled order with every one N times, so that a busy moment
# of the machine falls on all alike. A silence is counted from the end of the
# cue before.
schedule=$(python3 - "$bin" "$cues" $silences <<'EOF'
import random, sys, wave
folder, counts, silences = sys.argv[1], [int(n) for n in sys.argv[2].split()], [float(s) for s in sys.argv[3:]]
counts = counts if len(counts) == len(silences) else counts[:1] * len(silences)
lengths = []
for i in range(5):
    with wave.open(f"{folder}/k0{i}.wav") as cue:
        lengths.append(cue.getnframes() * 1000.0 / cue.getframerate())
order = [s for s, count in zip(silences, counts) for _ in range(count)]
random.Random(17).shuffle(order)
# A first cue of its own, then N after each silence.
at, played, cue = 300.0, ["k00@300"], 0
for silence in order:
    at += lengths[cue] + silence * 1000
    cue = (cue + 1) % 5
    played.append(f"k0{cue}@{round(at)}")
print(" ".join(played))
EOF
)
seconds=$(python3 -c "import sys; print(round(int(sys.argv[1].split('@')[-1]) / 1000))" "${schedule##* }")
echo "cue onset: $(wc -w <<<"$schedule") cues over about $seconds s; results in $out"

"$recorder" record "$out/sink.raw" "$out/arrivals.txt" <"$work/sink.pcm" &
recorder_pid=$!
# shellcheck disable=SC2086 # one request per word
"$bin/cue_probe" schedule $schedule >"$out/requests.txt"
sleep 0.3
# Taking the sink away closes its pipe, which ends the recorder's input.
pactl unload-module module-pipe-sink
wait "$recorder_pid" || { echo "the recorder failed" >&2; exit 1; }
"$recorder" figures "$out/sink.raw" "$out/arrivals.txt" "$out/requests.txt" "$bin" \
    >"$out/onset.txt"
# The per-cue table stays in the file; the summary is printed.
sed -n '/^onset/,$p' "$out/onset.txt"

# The server at rest, on a sink of its own that suspends when idle.
pactl load-module module-null-sink sink_name=restsink rate=48000 channels=1 >/dev/null
pactl set-default-sink restsink
# Context switches of all threads of a process, and their processor time
# in microseconds.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/ctxt_switches/ {n += $2} END {print n + 0}'
}
cpu_us() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns / 1000}'
}
# rest NAME [PLAYER_PID]: the server (and the player) over the rest window.
rest() {
    local s0 c0 p0=0 p1=0
    s0=$(switches "$server_pid") c0=$(cpu_us "$server_pid")
    [[ -n ${2:-} ]] && p0=$(switches "$2")
    sleep "$rest_seconds"
    [[ -n ${2:-} ]] && p1=$(switches "$2")
    printf '%-34s %9d %12.1f %10s %8s\n' "$1" "$(($(switches "$server_pid") - s0))" \
        "$(awk -v a="$(cpu_us "$server_pid")" -v b="$c0" 'BEGIN {print (a - b) / 1000}')" \
        "$(pactl list short sinks | awk '$2 == "restsink" {print $NF}')" \
        "${2:+$((p1 - p0))}"
}
# quiet_player NAME [ENV...]: the game's player plays two cues, then is
# quiet; the window begins 10 s after the last.
quiet_player() {
    local name=$1
    shift
    local ms=$((2000 + 10000 + rest_seconds * 1000 + 1000))
    env "$@" "$bin/cue_probe" schedule k00@1000 k02@2000 "k00@$ms" >/dev/null 2>&1 &
    local pid=$!
    sleep $((2 + 10))
    rest "$name" "$pid"
    wait "$pid"
}
echo
echo "the sound server at rest over $rest_seconds s (switches of all its threads, processor time),"
echo "the sink's state at the end, and the player's own switches"
printf '%-34s %9s %12s %10s %8s\n' "" switches "cpu (ms)" sink player
sleep 6  # the null sink suspends after 5 s
rest "no game"
quiet_player "game's player, through the server"
quiet_player "game's player, SDL 2 (as before)" SDL_AUDIODRIVER=pulseaudio
sleep 6
rest "no game, again"
