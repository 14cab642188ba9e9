#!/usr/bin/env bash
# bench/pipewire_rest.sh [--rest-seconds S] [--bin DIR]
#
# The sound server at rest, as cue_onset.sh measures PulseAudio, on
# PipeWire's PulseAudio server: pipewire, wireplumber and pipewire-pulse
# started privately (their own runtime folder and D-Bus session, a null sink
# loaded through pactl), then their context switches and processor time,
# summed over the three, over S seconds (10 unless told): with no game, 10 s
# after the last cue of the game's player through the server, and the same
# through SDL's module; the sink's state at the end, and the player's own
# switches. Needs pipewire, pipewire-pulse, wireplumber and dbus
# (tools/install-deps.sh --test). No figure passes or fails anything.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
rest_seconds=10
bin=$(dirname "$here")/build/release/bin
while [[ $# -gt 0 ]]; do
    case $1 in
        --rest-seconds) rest_seconds=$2; shift 2 ;;
        --bin) bin=$(cd "$2" && pwd); shift 2 ;;
        *) sed -n '2p' "$0" | sed 's/^# //' >&2; exit 2 ;;
    esac
done
for tool in pipewire wireplumber pipewire-pulse pactl dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "needs $tool (tools/install-deps.sh --test)" >&2; exit 1; }
done

if [[ -z ${PIPEWIRE_REST_INSIDE:-} ]]; then
    # A D-Bus session of its own, which wireplumber needs.
    PIPEWIRE_REST_INSIDE=1 exec dbus-run-session -- "$0" --rest-seconds "$rest_seconds" --bin "$bin"
fi

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER SDL_AUDIODRIVER DISPLAY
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
pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
sleep 0.5
wireplumber >"$work/wireplumber.log" 2>&1 &
pids+=($!)
sleep 0.5
pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
pids+=($!)
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
pactl info 2>/dev/null | grep "Server Name" || { echo "PipeWire's PulseAudio server did not start" >&2; exit 1; }
pactl load-module module-null-sink sink_name=restsink rate=48000 channels=1 >/dev/null
pactl set-default-sink restsink
server=("${pids[@]}")

switches() {
    local pid total=0
    for pid in "$@"; do
        total=$((total + $(cat /proc/"$pid"/task/*/status 2>/dev/null |
            awk '/ctxt_switches/ {n += $2} END {print n + 0}')))
    done
    echo "$total"
}
cpu_us() {
    local pid total=0
    for pid in "$@"; do
        total=$((total + $(cat /proc/"$pid"/task/*/schedstat 2>/dev/null |
            awk '{ns += $1} END {printf "%d", ns / 1000}')))
    done
    echo "$total"
}
rest() {
    local s0 c0 p0=0 p1=0
    s0=$(switches "${server[@]}") c0=$(cpu_us "${server[@]}")
    [[ -n ${2:-} ]] && p0=$(switches "$2")
    sleep "$rest_seconds"
    [[ -n ${2:-} ]] && p1=$(switches "$2")
    printf '%-34s %9d %12.1f %10s %8s\n' "$1" "$(($(switches "${server[@]}") - s0))" \
        "$(awk -v a="$(cpu_us "${server[@]}")" -v b="$c0" 'BEGIN {print (a - b) / 1000}')" \
        "$(pactl list short sinks | awk '$2 == "restsink" {print $NF}')" "${2:+$((p1 - p0))}"
}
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
echo "the sound server at rest over $rest_seconds s (switches of pipewire, wireplumber and"
echo "pipewire-pulse, processor time), the sink's state at the end, and the player's own switches"
printf '%-34s %9s %12s %10s %8s\n' "" switches "cpu (ms)" sink player
sleep 6
rest "no game"
quiet_player "game's player, through the server"
quiet_player "game's player, SDL 2 (as before)" SDL_AUDIODRIVER=pulseaudio
sleep 6
rest "no game, again"
