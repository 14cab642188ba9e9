#pragma once

// Whether the bytes of a cue file make a whole RIFF WAVE file: every chunk
// inside the file and inside the size the RIFF header gives, a format chunk
// of at least 16 bytes before the data chunk. A player that is handed a
// sound in memory trusts the sizes the file states; a file cut short or
// otherwise broken must play nothing rather than read past its end.

#include <cstddef>
#include <span>

namespace porukamin {

bool IsWholeWave(std::span<const std::byte> file);

}  // namespace porukamin
