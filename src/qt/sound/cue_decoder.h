#pragma once

// Turns a cue file held in memory into the samples the sound server is
// handed: 16-bit mono at one rate, whatever the file's own layout.

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace porukamin {

// The cue's samples at rate, its channels mixed down to one, from the first
// data chunk of its RIFF WAVE file (CueWave); empty when the bytes are no
// sound file that libsndfile reads, hold no samples, or their rate,
// channels or length lie outside what a cue can be (shared/wave_check.h),
// whatever the file's header claims.
std::vector<std::int16_t> DecodeCueToMono(const QByteArray& file, int rate);

}  // namespace porukamin
