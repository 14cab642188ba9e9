#!/usr/bin/env bash
# Composes the game's five sound cues with sox from synthesised tones and
# noise, and writes k00.wav .. k04.wav (16-bit PCM, 48 kHz, mono) beside this
# script. Nothing is downloaded; running it again gives the same files.
#
#   k00  card flip: two soft, short taps of filtered noise (about 70 ms)
#   k01  first-click find: a bright rising arpeggio, C5 E5 G5 C6
#   k02  wrong click: two low, beating buzzes
#   k03  last chance / end of series: a falling G4 E4 C4
#   k04  later find: a friendly two-note bell chime, G5 then D6
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=48000
# Intermediate parts are 32-bit float, so mixing never clips before the
# final level is set.
part_format=(-r "$rate" -c 1 -e floating-point -b 32)

# part NAME START_S DURATION_S SYNTH_ARGS... -- EFFECTS...
# Writes one sound part that starts START_S seconds into the cue.
part() {
    local name=$1 start=$2 duration=$3
    shift 3
    local synth=()
    while [[ $1 != -- ]]; do
        synth+=("$1")
        shift
    done
    shift
    # Synthesised waves are full scale; the headroom keeps the filters'
    # overshoot from clipping.
    sox -R -n "${part_format[@]}" "$work/$name.wav" synth "$duration" "${synth[@]}" gain -10 "$@" \
        pad "$start"
}

# finish CUE PEAK_DB LENGTH_S PARTS...
# Mixes the parts, sets the peak and cuts the cue to its length.
finish() {
    local cue=$1 peak=$2 length=$3
    shift 3
    local inputs=()
    for p in "$@"; do
        inputs+=("$work/$p.wav")
    done
    if [[ ${#inputs[@]} -gt 1 ]]; then
        sox -R -m "${inputs[@]}" "${part_format[@]}" "$work/$cue-mix.wav"
    else
        cp "$work/$1.wav" "$work/$cue-mix.wav"
    fi
    sox -R "$work/$cue-mix.wav" -r "$rate" -c 1 -e signed-integer -b 16 "$here/$cue.wav" \
        pad 0 0.01 trim 0 "$length" gain -n "$peak" fade t 0 "$length" 0.012
}

# k00: the flip of a card. It sounds up to five times a second, so it is
# short, quiet and dull: a tap, then a softer, lower one.
part k00-tap 0 0.032 pinknoise -- highpass 900 lowpass 5000 fade l 0.001 0.032 0.030
part k00-body 0 0.020 sine 1150 -- fade p 0.0005 0.020 0.019 vol 0.5
part k00-flap 0.030 0.040 brownnoise -- highpass 300 lowpass 2200 fade l 0.002 0.040 0.036 vol 0.6
finish k00 -10 0.070 k00-tap k00-body k00-flap

# k01: four rising notes, each a bright mix of sawtooth and square with an
# octave on top; the last one rings longer.
fanfare_note() {
    local name=$1 start=$2 duration=$3 freq=$4
    local octave
    octave=$(awk -v f="$freq" 'BEGIN { print f * 2 }')
    part "$name-saw" "$start" "$duration" sawtooth "$freq" -- lowpass 6000 \
        fade q 0.004 "$duration" 0.05 vol 0.5
    part "$name-sq" "$start" "$duration" square "$freq" -- lowpass 3500 \
        fade q 0.004 "$duration" 0.05 vol 0.3
    part "$name-oct" "$start" "$duration" sine "$octave" -- fade q 0.004 "$duration" 0.05 vol 0.3
}
fanfare_note k01-c5 0.000 0.120 523.25
fanfare_note k01-e5 0.080 0.120 659.26
fanfare_note k01-g5 0.160 0.120 783.99
fanfare_note k01-c6 0.240 0.300 1046.50
finish k01 -3 0.540 \
    k01-c5-saw k01-c5-sq k01-c5-oct k01-e5-saw k01-e5-sq k01-e5-oct \
    k01-g5-saw k01-g5-sq k01-g5-oct k01-c6-saw k01-c6-sq k01-c6-oct

# k02: two short buzzes of low squares a little out of tune with each other,
# so that they beat.
buzz() {
    local name=$1 start=$2
    part "$name-a" "$start" 0.150 square 110 -- lowpass 2400 fade t 0.005 0.150 0.030
    part "$name-b" "$start" 0.150 square 116.5 -- lowpass 2400 fade t 0.005 0.150 0.030
    part "$name-c" "$start" 0.150 sawtooth 233 -- lowpass 1800 fade t 0.005 0.150 0.030 vol 0.5
}
buzz k02-1 0.000
buzz k02-2 0.190
finish k02 -4 0.345 k02-1-a k02-1-b k02-1-c k02-2-a k02-2-b k02-2-c

# k03: three falling notes, soft triangles with a little edge; the last is the
# longest.
falling_note() {
    local name=$1 start=$2 duration=$3 freq=$4
    part "$name-tri" "$start" "$duration" triangle "$freq" -- fade q 0.006 "$duration" 0.06
    part "$name-saw" "$start" "$duration" sawtooth "$freq" -- lowpass 1500 \
        fade q 0.006 "$duration" 0.06 vol 0.25
}
falling_note k03-g4 0.000 0.150 392.00
falling_note k03-e4 0.160 0.150 329.63
falling_note k03-c4 0.320 0.230 261.63
finish k03 -4 0.550 k03-g4-tri k03-g4-saw k03-e4-tri k03-e4-saw k03-c4-tri k03-c4-saw

# k04: two bell strokes; each is a sine with two quieter overtones that die
# away faster than the fundamental.
bell() {
    local name=$1 start=$2 duration=$3 freq=$4
    local second third
    second=$(awk -v f="$freq" 'BEGIN { print f * 2 }')
    third=$(awk -v f="$freq" 'BEGIN { print f * 3.01 }')
    part "$name-1" "$start" "$duration" sine "$freq" -- fade q 0.002 "$duration" "$duration"
    part "$name-2" "$start" "$duration" sine "$second" -- \
        fade l 0.002 "$duration" "$duration" fade l 0 0.2 0.2 vol 0.35
    part "$name-3" "$start" "$duration" sine "$third" -- \
        fade l 0.002 "$duration" "$duration" fade l 0 0.1 0.1 vol 0.2
}
bell k04-g5 0.000 0.380 783.99
bell k04-d6 0.120 0.380 1174.66
finish k04 -5 0.500 k04-g5-1 k04-g5-2 k04-g5-3 k04-d6-1 k04-d6-2 k04-d6-3

for cue in k00 k01 k02 k03 k04; do
    printf '%s.wav  %s s\n' "$cue" "$(soxi -D "$here/$cue.wav")"
done
