#!/usr/bin/env bash
# Composes the game's five sound cues with sox from synthesised tones and
# noise, and writes k00.wav .. k04.wav (16-bit PCM, 48 kHz, mono) beside this
# script, or into the folder given as its one argument. Nothing is
# downloaded; running it again gives byte for byte the same files.
#
# The four announcement cues are set to about the same loudness as heard
# (A-weighted RMS); the card flip stays well below them.
#
#   k00  card flip: two short taps of filtered noise, the second a little
#        lower and duller (70 ms)
#   k01  first-click find: a bright rising arpeggio, C5 E5 G5 C6
#   k02  wrong click: two low, beating buzzes, their edge in the range that
#        small speakers play
#   k03  last chance / end of series: a falling G4 E4 C4
#   k04  later find: a friendly two-note bell chime, G5 then D6
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "${1:-$here}" && pwd)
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
# Mixes the parts, sets the peak and cuts the cue to its length. The peaks
# of k01 .. k04 are chosen so that each measures about -14.5 dB A-weighted
# RMS; tests/assets/cue_loudness_test.py measures the files.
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
    # -D: plain rounding to 16 bits, no dither noise.
    sox -R -D "$work/$cue-mix.wav" -r "$rate" -c 1 -e signed-integer -b 16 "$out/$cue.wav" \
        pad 0 0.01 trim 0 "$length" gain -n "$peak" fade t 0 "$length" 0.012
}

# k00: the flip of a card. It sounds up to five times a second, so it is
# short, quiet and dull: a tap, a moment of silence, then a second tap a
# little lower and duller but heard as clearly as the first.
part k00-tap 0 0.026 pinknoise -- highpass 900 lowpass 5000 fade l 0.001 0.026 0.024
part k00-body 0 0.020 sine 1150 -- fade p 0.0005 0.020 0.019 vol 0.5
part k00-flap 0.034 0.028 pinknoise -- highpass 600 lowpass 3200 fade l 0.001 0.028 0.026
part k00-flap-body 0.034 0.022 sine 880 -- fade p 0.0005 0.022 0.021 vol 0.5
finish k00 -10 0.070 k00-tap k00-body k00-flap k00-flap-body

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
finish k01 -5.3 0.540 \
    k01-c5-saw k01-c5-sq k01-c5-oct k01-e5-saw k01-e5-sq k01-e5-oct \
    k01-g5-saw k01-g5-sq k01-g5-oct k01-c6-saw k01-c6-sq k01-c6-oct

# k02: two short buzzes. Each is two squares a little out of tune with each
# other, so that they beat, and a sawtooth a little over an octave up. The low end is cut
# and the mix driven into soft saturation: the buzz keeps its low pitch, but
# its energy lies in the few hundred hertz to few kilohertz that small
# speakers play.
buzz() {
    local name=$1 start=$2
    part "$name-a" 0 0.150 square 147 --
    part "$name-b" 0 0.150 square 155.5 --
    part "$name-c" 0 0.150 sawtooth 311 -- vol 0.5
    sox -R -m "$work/$name-a.wav" "$work/$name-b.wav" "$work/$name-c.wav" \
        "${part_format[@]}" "$work/$name.wav" \
        highpass 300 overdrive 15 0 lowpass 5000 fade t 0.005 0.150 0.030 pad "$start"
}
buzz k02-1 0.000
buzz k02-2 0.190
finish k02 -1.5 0.345 k02-1 k02-2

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
finish k03 -2.1 0.550 k03-g4-tri k03-g4-saw k03-e4-tri k03-e4-saw k03-c4-tri k03-c4-saw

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
finish k04 -4.6 0.500 k04-g5-1 k04-g5-2 k04-g5-3 k04-d6-1 k04-d6-2 k04-d6-3

for cue in k00 k01 k02 k03 k04; do
    printf '%s.wav  %s s\n' "$cue" "$(soxi -D "$out/$cue.wav")"
done
