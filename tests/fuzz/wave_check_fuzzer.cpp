// The WAVE check of the cue files, on any bytes: it never reads outside
// them, and what it says holds together.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "shared/wave_check.h"

namespace {

// Aborting makes the fuzzer report the input as a crash, and unlike assert it still works when
// NDEBUG is defined.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace porukamin;
    const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(data), size);
    const std::optional<WaveLayout> layout = ReadWaveLayout(file);
    const bool whole = IsWholeWave(file);
    if (!layout) {
        Require(!whole);
        return 0;
    }
    // 44 is the smallest header: 12 bytes of RIFF, 8 + 16 of format chunk, 8 of data chunk header.
    // Equality with size means no sample bytes follow.
    Require(layout->data_at >= 44 && layout->data_at <= size);
    const CueFault fault = CueFaultOf(*layout, size);
    Require(!Describe(fault).empty());
    if (fault == CueFault::None) {
        Require(layout->rate >= kLowestCueRate && layout->rate <= kHighestCueRate);
        Require(layout->channels >= 1 && layout->channels <= kMostCueChannels);
        Require(layout->data_at < size && layout->data_bytes > 0);
    }
    // Checked both ways, so IsWholeWave can neither pass a faulty layout nor refuse a sound one.
    Require(whole == (layout->whole && fault == CueFault::None));
    if (whole) {
        // With data_at 44 and data_bytes 100, size must be at least 144.
        Require(layout->data_at + layout->data_bytes <= size);
    }
    return 0;
}
