#!/usr/bin/env bash
# Plays the shipped cues through a private PulseAudio server whose sink writes
# what it plays into a pipe and suspends after a second of idleness, and
# checks the recording: every cue sounds, whole and in order, none lost or
# late after a silence of several seconds, in which the sink must have
# suspended (sink_recorder explains how the recording is read and timed; the
# onset figures are bench/cue_onset.sh's). A recorder on a sink's monitor
# would hold the sink awake; the pipe is written by the sink itself, and
# only while it runs. Then kills the server while cues keep playing: the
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
# The game's choice of sound module: the server's.
unset SDL_AUDIODRIVER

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

# --daemonize=no in the background keeps its pid ours to kill. The pipe sink
# paces itself by the system clock, as a sound card would, and never
# rewinds, so the pipe holds exactly what it played.
pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit --log-target=file:"$work/pulse.log" \
    --load="module-pipe-sink sink_name=pipesink file=$work/sink.pcm format=s16le rate=48000 channels=1 use_system_clock_for_timing=yes" \
    --load="module-native-protocol-unix" --load="module-suspend-on-idle timeout=1" &
server_pid=$!
sink_state() {
    pactl list short sinks 2>/dev/null | awk '$2 == "pipesink" {print $NF}'
}
for _ in $(seq 100); do
    [[ -n $(sink_state) ]] && break
    sleep 0.05
done
[[ -n $(sink_state) ]] || { echo "FAIL: the private PulseAudio server did not start"; exit 1; }

# Record the pipe, timing each arrival.
"$recorder" record "$work/sink.raw" "$work/arrivals.txt" <"$work/sink.pcm" &
recorder_pid=$!

echo "== cues through the sink"
# As in a play: the first cues at once after the start, a deal's turns
# 200 ms apart, a chime; then a turn and the miss buzz after 3 s and after
# 6 s of thinking, and two cues in a row. No cue cuts another.
"$probe" schedule k00@300 k00@500 k00@700 k01@1000 \
    k00@4600 k02@4900 k00@11300 k02@11600 k04@12200 k03@12900 >"$work/requests.txt" &
probe_pid=$!
# In the thinking time before the cue at 11.3 s the player's stream is
# corked: the sink must suspend, and the cue after it still sound on time.
sleep 9
quiet_state=$(sink_state)
wait "$probe_pid" || { echo "FAIL: the probe failed"; exit 1; }
probe_pid=
# The probe waits a second after the last request; this lets the last
# samples through the pipe before the recording ends. A short recording
# fails loudly (the cue is not found whole), it never passes by chance.
sleep 0.3
# Taking the sink away closes the pipe, which ends the recorder's input.
pactl unload-module module-pipe-sink
wait "$recorder_pid" || { echo "FAIL: the recorder failed"; exit 1; }
recorder_pid=
status=0
"$recorder" check "$work/sink.raw" "$work/arrivals.txt" "$work/requests.txt" "$(dirname "$probe")" ||
    status=1
echo "sink state in the quiet before the cue at 11.3 s: $quiet_state"
if [[ $quiet_state != SUSPENDED ]]; then
    echo "FAIL: the sink did not suspend while the player was quiet"
    status=1
fi
[[ $status -eq 0 ]] || exit 1

# A sink for what follows.
pactl load-module module-null-sink sink_name=nullsink rate=48000 channels=1 >/dev/null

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
