# Sourced by bench/run.sh and bench/smoke.sh: a private X server and, when
# asked, a private PulseAudio with a null sink, both ended by end_session.

session_pids=()
session_dirs=()

# Starts Xvfb on the first free display from :150 and exports DISPLAY.
start_xvfb() {
    local n
    for n in $(seq 150 250); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        local pid=$!
        local waited
        for waited in $(seq 50); do
            [[ -S /tmp/.X11-unix/X$n ]] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if [[ -S /tmp/.X11-unix/X$n ]] && kill -0 "$pid" 2>/dev/null; then
            session_pids+=("$pid")
            export DISPLAY=":$n"
            return 0
        fi
        kill "$pid" 2>/dev/null
    done
    echo "no free X display" >&2
    return 1
}

# Starts PulseAudio with one null sink that suspends when idle (after the
# module's default 5 s) in a private folder, points the programs at it
# through PULSE_SERVER and tells its pid in PULSE_PID.
start_pulse() {
    local dir
    dir=$(mktemp -d /tmp/bench-pulse.XXXXXX) && chmod 700 "$dir" || return 1
    HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio --daemonize=no --exit-idle-time=-1 -n \
        --disallow-exit \
        --load="module-null-sink sink_name=nullsink rate=48000 channels=1" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
        --load="module-suspend-on-idle" \
        >"$dir/log" 2>&1 &
    local pid=$!
    local waited
    for waited in $(seq 50); do
        [[ -S $dir/native ]] && break
        sleep 0.1
    done
    if [[ ! -S $dir/native ]]; then
        kill "$pid" 2>/dev/null
        rm -rf "$dir"
        return 1
    fi
    session_pids+=("$pid")
    session_dirs+=("$dir")
    export PULSE_SERVER="unix:$dir/native" PULSE_PID=$pid
}

end_session() {
    local pid
    for pid in "${session_pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    session_pids=()
    [[ ${#session_dirs[@]} -gt 0 ]] && rm -rf "${session_dirs[@]}"
    session_dirs=()
}

# Reads "key=value" lines from a file: value_of FILE KEY
value_of() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}
