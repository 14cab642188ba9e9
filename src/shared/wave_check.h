#pragma once

// What the chunks of a cue file say about its sound, and whether a cue can
// be that sound. A player that is handed a sound in memory trusts the sizes
// and the format the file states; a file cut short or otherwise broken, or
// one whose rate, channels or length no cue has (1 Hz, which would be days
// of sound, or 2e12 frames), must play nothing rather than read past its end
// or ask for gigabytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace porukamin {

// What a cue can be: 8 to 192 kHz, one to eight channels, at most 30 s.
inline constexpr std::uint32_t kLowestCueRate = 8000;
inline constexpr std::uint32_t kHighestCueRate = 192000;
inline constexpr int kMostCueChannels = 8;
inline constexpr int kLongestCueSeconds = 30;

// The format chunk of a RIFF WAVE file and its first data chunk (a second
// one is never played).
struct WaveLayout {
    std::uint16_t format_tag = 0;  // 1 PCM, 3 float, 0x55 MPEG Layer III, ...
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bytes_per_second = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits = 0;
    std::size_t data_at = 0;       // where the data chunk's bytes begin
    std::uint32_t data_bytes = 0;  // how many the chunk says it holds
    // Every chunk to the data's end inside the file and the RIFF size.
    bool whole = false;
};

// The layout, or none where the bytes are no RIFF WAVE file with a format
// chunk of at least 16 bytes and then a data chunk, or a chunk before the
// data runs past the file's end.
std::optional<WaveLayout> ReadWaveLayout(std::span<const std::byte> file);

enum class CueFault { None, NoSamples, Rate, Channels, Length };

// Why a sound of this layout, in a file of file_bytes, is no cue; None when
// it may be one. The length is what the file holds of the data chunk.
CueFault CueFaultOf(const WaveLayout& layout, std::size_t file_bytes);

// The fault in words, for a log.
std::string_view Describe(CueFault fault);

// Whether the bytes make a whole RIFF WAVE file of a cue.
bool IsWholeWave(std::span<const std::byte> file);

}  // namespace porukamin
