#pragma once

// Turns a cue file held in memory into the samples the sound server is
// handed: 16-bit mono at one rate, whatever the file's own layout.

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace porukamin {

// The cue's samples at rate, its channels mixed down to one; empty when the
// bytes are not a sound file that libsndfile reads, or hold no samples.
std::vector<std::int16_t> DecodeCueToMono(const QByteArray& file, int rate);

}  // namespace porukamin
