/*
 * Finds the format and the samples of a RIFF WAVE file and judges whether they make a usable cue,
 * without decoding a sample. ReadWaveLayout walks the chunks up to the data chunk, CueFaultOf
 * holds the resulting layout against the limits for cues, and IsWholeWave asks for both a complete
 * file and no fault.
 */
#include "shared/wave_check.h"

#include <algorithm>

namespace porukamin {

namespace {

// Least significant byte first: 44 AC 00 00 gives 0xAC44, 44100. The range is not checked here, so
// callers make sure of it first; count is at most 4.
std::uint32_t Little(std::span<const std::byte> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

bool IsTag(std::span<const std::byte> bytes, std::size_t at, std::string_view tag) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (static_cast<char>(bytes[at + i]) != tag[i]) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t kHeader = 12;      // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeader = 8;  // tag, size
constexpr std::uint32_t kMinimumFormat = 16;

// Formats whose every block is a frame of samples.
bool IsFrameBlocks(std::uint16_t tag) {
    constexpr std::uint16_t kPcm = 1;
    constexpr std::uint16_t kFloat = 3;
    constexpr std::uint16_t kALaw = 6;
    constexpr std::uint16_t kMuLaw = 7;
    constexpr std::uint16_t kExtensible = 0xFFFE;
    return tag == kPcm || tag == kFloat || tag == kALaw || tag == kMuLaw || tag == kExtensible;
}

}  // namespace

std::optional<WaveLayout> ReadWaveLayout(std::span<const std::byte> file) {
    if (file.size() < kHeader || !IsTag(file, 0, "RIFF") || !IsTag(file, 8, "WAVE")) {
        return std::nullopt;
    }
    // The size field leaves out the tag and itself, hence the 8. The sum is made in 64 bits, as a
    // size near the 32-bit limit would wrap.
    const std::uint64_t riff_end = std::uint64_t{Little(file, 4, 4)} + 8;
    const std::uint64_t end = std::min<std::uint64_t>(riff_end, file.size());
    std::optional<WaveLayout> layout;
    for (std::uint64_t at = kHeader; at + kChunkHeader <= file.size();) {
        const auto chunk = static_cast<std::size_t>(at);
        const std::uint32_t size = Little(file, chunk + 4, 4);
        const std::uint64_t body = at + kChunkHeader;
        if (IsTag(file, chunk, "data")) {
            // Samples that come before any format cannot be interpreted, so the file is refused.
            if (!layout) {
                return std::nullopt;
            }
            layout->data_at = static_cast<std::size_t>(body);
            layout->data_bytes = size;
            // A data chunk that is cut short still gives a layout, only with whole false and
            // data_bytes as claimed; any other chunk running past the end gives nothing.
            layout->whole = riff_end <= file.size() && body + size <= end;
            return layout;
        }
        if (body + size > end) {
            return std::nullopt;
        }
        if (IsTag(file, chunk, "fmt ")) {
            // The fields below reach 16 bytes into the body; this test and the one against end
            // keep those reads inside the file.
            if (size < kMinimumFormat) {
                return std::nullopt;
            }
            const auto f = static_cast<std::size_t>(body);
            layout = WaveLayout{static_cast<std::uint16_t>(Little(file, f, 2)),
                                static_cast<std::uint16_t>(Little(file, f + 2, 2)),
                                Little(file, f + 4, 4),
                                Little(file, f + 8, 4),
                                static_cast<std::uint16_t>(Little(file, f + 12, 2)),
                                static_cast<std::uint16_t>(Little(file, f + 14, 2))};
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next starts 6 after the body.
        at = body + size + (size & 1);  // padded to even
    }
    return std::nullopt;
}

// The first fault found is the one reported: rate, channels, missing samples, then length.
CueFault CueFaultOf(const WaveLayout& layout, std::size_t file_bytes) {
    if (layout.rate < kLowestCueRate || layout.rate > kHighestCueRate) {
        return CueFault::Rate;
    }
    if (layout.channels < 1 || layout.channels > kMostCueChannels) {
        return CueFault::Channels;
    }
    // Counts the sample bytes really there: with 1000 bytes, data at 44 and 2000 claimed, 956. The
    // inner min makes this 0 when the data would start past the end.
    const std::uint64_t held = std::min<std::uint64_t>(
        layout.data_bytes, file_bytes - std::min(file_bytes, layout.data_at));
    if (held == 0) {
        return CueFault::NoSamples;
    }
    // A frame a block, or else as many bytes a second as the format says.
    const std::uint64_t longest =
        IsFrameBlocks(layout.format_tag)
            ? std::uint64_t{layout.block_align} * layout.rate * kLongestCueSeconds
            : std::uint64_t{layout.bytes_per_second} * kLongestCueSeconds;
    // A block size of 0 makes longest 0, so without this test the cue would be reported as too
    // long.
    if (IsFrameBlocks(layout.format_tag) && layout.block_align == 0) {
        return CueFault::NoSamples;
    }
    return held > longest ? CueFault::Length : CueFault::None;
}

std::string_view Describe(CueFault fault) {
    switch (fault) {
        case CueFault::None:
            return "a cue";
        case CueFault::NoSamples:
            return "no samples";
        case CueFault::Rate:
            return "a rate outside 8 to 192 kHz";
        case CueFault::Channels:
            return "no channels, or more than eight";
        case CueFault::Length:
            return "longer than 30 s";
    }
    return "no cue";
}

// CueFaultOf accepts a file cut short, so whole is tested as well.
bool IsWholeWave(std::span<const std::byte> file) {
    const std::optional<WaveLayout> layout = ReadWaveLayout(file);
    return layout && layout->whole && CueFaultOf(*layout, file.size()) == CueFault::None;
}

}  // namespace porukamin
