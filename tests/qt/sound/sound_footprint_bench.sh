#!/usr/bin/env bash
# Prints what the sound costs a process: each module's size and the shared
# libraries it needs, then, one second after the first cue of cue_probe, the
# libraries mapped, the resident memory and the lines on stderr: through a
# private PulseAudio null sink (the server's module, as the game plays
# there), through SDL's module on that server and on SDL's dummy driver, and
# with no sound server at all (the server's module finds none; SDL's plays).
#
# usage: sound_footprint_bench.sh BIN_FOLDER   (cue_probe and the modules in it)
set -euo pipefail

bin=$1
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit --log-target=file:"$work/pulse.log" \
    --load="module-null-sink sink_name=nullsink rate=48000 channels=1" \
    --load="module-native-protocol-unix" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done

for module in "$bin"/libporukamin_sound*.so; do
    echo "$(basename "$module"): $(stat -c %s "$module") bytes," \
        "$(readelf -d "$module" | grep -c NEEDED) libraries needed directly, $(ldd "$module" | wc -l) with theirs"
done
measure() {
    "$bin/cue_probe" schedule k00@200 k01@400 >/dev/null 2>"$work/stderr" &
    local pid=$!
    sleep 1.0
    local libraries rss
    libraries=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$pid/maps" | sort -u | wc -l)
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    wait "$pid" || true
    printf '%-12s %3d libraries mapped, RSS %6d kB, %d lines on stderr\n' \
        "$1:" "$libraries" "$rss" "$(wc -l <"$work/stderr")"
}
(
    unset SDL_AUDIODRIVER
    PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native measure server
)
SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native measure "SDL, server"
SDL_AUDIODRIVER=dummy measure "SDL, dummy"
(
    unset SDL_AUDIODRIVER
    XDG_RUNTIME_DIR=$work PULSE_SERVER=unix:/nonexistent/native measure "no server"
)
