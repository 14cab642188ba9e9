#!/usr/bin/env bash
# Plays the shipped cues through a private PulseAudio server with a null sink
# and checks the recording of its monitor: every cue sounds complete and
# starts within 30 ms of its request (sink_recorder explains how the
# recording is timed). Then kills the server while cues keep playing: the
# player must go on silently, every Play returning fast.
#
# usage: null_sink_test.sh CUE_PROBE SINK_RECORDER
set -euo pipefail

probe=$1
recorder=$2
here=$(cd "$(dirname "$0")" && pwd)
# In sanitizer builds: libpulse's own leftovers at exit are not ours.
export LSAN_OPTIONS="suppressions=$here/../../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for tool in pulseaudio parec pactl; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (packages pulseaudio, pulseaudio-utils)"
        exit 0
    fi
done

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
export SDL_AUDIODRIVER=pulseaudio

server_pid=
parec_pid=
recorder_pid=
probe_pid=
cleanup() {
    for pid in $probe_pid $recorder_pid $parec_pid $server_pid; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# --daemonize=no in the background keeps its pid ours to kill. Without
# rewinds the sink's monitor holds exactly what the sink played.
pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit --log-target=file:"$work/pulse.log" \
    --load="module-null-sink sink_name=nullsink rate=48000 channels=1 norewinds=1" \
    --load="module-native-protocol-unix" &
server_pid=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
pactl info >/dev/null || { echo "FAIL: the private PulseAudio server did not start"; exit 1; }

# Record the sink's monitor in small fragments, timing each arrival.
mkfifo "$work/monitor.pcm"
"$recorder" record "$work/sink.raw" "$work/arrivals.txt" <"$work/monitor.pcm" &
recorder_pid=$!
parec -d nullsink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=5 \
    >"$work/monitor.pcm" &
parec_pid=$!
# A new null sink renders its first two seconds in one block; only then does
# it play at the small latency its streams ask for.
sleep 2.5

echo "== cues through the sink"
# The device is paused for k00@300, k01@800, k00@1900, k04@5400 and
# k03@8800, still running for k01@1990, and asleep (closed after two seconds
# of silence) for k00@5000 and k02@8500.
"$probe" schedule k00@300 k01@800 k00@1900 k01@1990 k00@5000 k04@5400 k02@8500 k03@8800 \
    >"$work/requests.txt"
sleep 0.3
# Ending parec ends the recorder's input.
kill -TERM "$parec_pid"
wait "$parec_pid" 2>/dev/null || true
parec_pid=
wait "$recorder_pid" || { echo "FAIL: the recorder failed"; exit 1; }
recorder_pid=
"$recorder" check "$work/sink.raw" "$work/arrivals.txt" "$work/requests.txt" "$(dirname "$probe")"

echo "== the server dies while cues play"
# 30 cues 50 ms apart, a break long enough for the device to close, 30 more:
# the server dies during the first run, so the second has no device to open.
"$probe" loop 60 50 30 3000 >"$work/loop.txt" &
probe_pid=$!
sleep 0.8
kill -KILL "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=
status=0
# The loop takes 6.5 s; waiting far longer than that means a Play hung.
timeout 30 tail --pid="$probe_pid" -f /dev/null || { echo "FAIL: the player hung"; exit 1; }
wait "$probe_pid" || status=$?
probe_pid=
cat "$work/loop.txt"
if [[ $status -ne 0 ]]; then
    echo "FAIL: the player exited with $status after the server died"
    exit 1
fi
echo "PASS"
