#!/usr/bin/env bash
# Plays the shipped cues through a private PulseAudio server with a null sink
# and checks the recording of its monitor: every cue sounds, whole and in
# order, none lost or late by a reopened device after a silence of several
# seconds (sink_recorder explains how the recording is read and timed; the
# onset figures are bench/cue_onset.sh's). Then kills the server while cues
# keep playing: the player must go on silently, every Play returning fast.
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

# Record the sink's monitor, timing each arrival. At a long latency, so that
# the recording does not keep the sink at a short one: it renders as the
# player's stream alone asks, and the monitor still delivers in the sink's
# small blocks whenever a stream asks for them.
mkfifo "$work/monitor.pcm"
"$recorder" record "$work/sink.raw" "$work/arrivals.txt" <"$work/monitor.pcm" &
recorder_pid=$!
parec -d nullsink.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=1000 \
    >"$work/monitor.pcm" &
parec_pid=$!
# A new null sink renders its first two seconds in one block; only then does
# it play at the small latency its streams ask for.
sleep 2.5

echo "== cues through the sink"
# As in a play: the first cues at once after the start, a deal's turns
# 200 ms apart, a chime; then a turn and the miss buzz after 3 s and after
# 6 s of thinking, and two cues in a row. No cue cuts another.
"$probe" schedule k00@300 k00@500 k00@700 k01@1000 \
    k00@4600 k02@4900 k00@11300 k02@11600 k04@12200 k03@12900 >"$work/requests.txt"
# The probe waits a second after the last request; this lets the last
# samples through parec before the recording ends. A short recording fails
# loudly (the cue is not found whole), it never passes by chance.
sleep 0.3
# Ending parec ends the recorder's input.
kill -TERM "$parec_pid"
wait "$parec_pid" 2>/dev/null || true
parec_pid=
wait "$recorder_pid" || { echo "FAIL: the recorder failed"; exit 1; }
recorder_pid=
"$recorder" check "$work/sink.raw" "$work/arrivals.txt" "$work/requests.txt" "$(dirname "$probe")"

echo "== the server dies while cues play"
# 30 cues 50 ms apart, a break of 3 s, 30 more: the server dies during the
# first run, so the second finds the device lost and none to open again.
"$probe" loop 60 50 30 3000 >"$work/loop.txt" &
probe_pid=$!
# Somewhere in the first run of cues, or before it on a slow start: either
# way the player must go on without the server.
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
