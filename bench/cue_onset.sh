#!/usr/bin/env bash
# bench/cue_onset.sh [--cues N] [--silences "S S ..."] [--recorder-latency MS] [--bin DIR] [--no-build]
#
# Cue onset: from the request that starts a cue (the game's Play, through
# the sound module, as cue_probe makes it) to the cue's first sample at the
# monitor of a PulseAudio null sink, median and largest over N cues (20
# unless told) after each silence (0.1 s, 3 s and 6 s unless told), then the
# process's wake-ups per second while cues play and while the device is idle
# (sound_wakeups_bench). Goal: median <= 15 ms, every cue <= 30 ms, idle no
# busier than before.
#
# Builds the release preset's cue_probe, sink_recorder and
# sound_wakeups_bench (or takes the player, cue_probe and
# sound_wakeups_bench, from another build's bin folder given by --bin, to
# compare), starts its own PulseAudio
# with a null sink that does not rewind, records the monitor through parec
# at a long latency (1000 ms unless told) so that the recording does not
# hold the sink at a short one, plays the cues with the silences shuffled
# among each other, and prints the figures. sink_recorder explains how the
# recording is read and timed. About 4 minutes with the defaults. The
# recording, the requests and the tables stay in
# build/release/bench-results/cue-onset-<time>-*/. No figure passes or fails
# anything.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

cues=20
silences="0.1 3 6"
recorder_latency=1000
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
        --recorder-latency) recorder_latency=$2; shift 2 ;;
        --bin) bin=$(cd "$2" && pwd); build=no; shift 2 ;;
        --no-build) build=no; shift ;;
        *) usage ;;
    esac
done

for tool in pulseaudio parec pactl python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool (tools/install-deps.sh --test)" >&2; exit 1; }
done
if [[ $build == yes || ! -x $recorder ]]; then
    (cd "$root" && cmake --preset release >/dev/null &&
        cmake --build --preset release -j4 --target cue_probe sink_recorder sound_wakeups_bench) ||
        exit 1
fi

mkdir -p "$root/build/release/bench-results"
out=$(mktemp -d "$root/build/release/bench-results/cue-onset-$(date +%Y%m%d-%H%M%S)-XXXX")
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
export SDL_AUDIODRIVER=pulseaudio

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
    --load="module-null-sink sink_name=nullsink rate=48000 channels=1 norewinds=1" \
    --load="module-native-protocol-unix" &
pids+=($!)
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
pactl info >/dev/null 2>&1 || { echo "the private PulseAudio server did not start" >&2; exit 1; }

# The schedule: the five cues in turn, each after one of the silences, the
# silences in a shuffled order with every one N times, so that a busy moment
# of the machine falls on all alike. A silence is counted from the end of the
# cue before.
schedule=$(python3 - "$bin" "$cues" $silences <<'EOF'
import random, sys, wave
folder, count, silences = sys.argv[1], int(sys.argv[2]), [float(s) for s in sys.argv[3:]]
lengths = []
for i in range(5):
    with wave.open(f"{folder}/k0{i}.wav") as cue:
        lengths.append(cue.getnframes() * 1000.0 / cue.getframerate())
order = [s for s in silences for _ in range(count)]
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
echo "cue onset: $(wc -w <<<"$schedule") cues over about $seconds s," \
    "recorder latency $recorder_latency ms; results in $out"

mkfifo "$work/monitor.pcm"
"$recorder" record "$out/sink.raw" "$out/arrivals.txt" <"$work/monitor.pcm" &
recorder_pid=$!
parec -d nullsink.monitor --format=s16le --rate=48000 --channels=1 \
    --latency-msec="$recorder_latency" >"$work/monitor.pcm" &
parec_pid=$!
pids+=("$parec_pid")
# A new null sink renders its first two seconds in one block.
sleep 2.5
# shellcheck disable=SC2086 # one request per word
"$bin/cue_probe" schedule $schedule >"$out/requests.txt"
sleep 0.3
kill -TERM "$parec_pid"
wait "$parec_pid" 2>/dev/null
wait "$recorder_pid" || { echo "the recorder failed" >&2; exit 1; }
"$recorder" figures "$out/sink.raw" "$out/arrivals.txt" "$out/requests.txt" "$bin" \
    >"$out/onset.txt"
# The per-cue table stays in the file; the summary is printed.
sed -n '/^onset/,$p' "$out/onset.txt"
echo
"$bin/sound_wakeups_bench" | tee "$out/wakeups.txt"
