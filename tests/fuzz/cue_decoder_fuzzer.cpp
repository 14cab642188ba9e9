// The Linux program's cue decoder and resampler, on any bytes a cue file
// may hold: no crash, no leak, no undefined behaviour, no more samples than
// a cue can have; and for the plain PCM and float layouts, the very samples
// that a reader of its own here finds in the same bytes.

#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "qt/sound/cue_decoder.h"
#include "shared/wave_check.h"

namespace {

constexpr int kRate = 48000;  // the sound server's stream

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "decoder and reference differ: %s\n", what);
        std::abort();
    }
}

// The reference: a WAVE file of the plainest kind (a 16-byte format chunk
// at the start, the data chunk right after it, integer PCM of 8 to 32 bits
// or 32-bit float), each frame its channels' mean, scaled as libsndfile
// scales: by 2^(bits-1).
std::optional<std::vector<double>> ReferenceMono(std::span<const std::byte> file,
                                                 std::uint32_t& rate) {
    const std::optional<porukamin::WaveLayout> layout = porukamin::ReadWaveLayout(file);
    if (!layout || layout->data_at != 44 ||
        porukamin::CueFaultOf(*layout, file.size()) != porukamin::CueFault::None) {
        return std::nullopt;
    }
    const auto format_bytes =
        static_cast<std::uint32_t>(file[16]) | static_cast<std::uint32_t>(file[17]) << 8;
    const int bytes = layout->bits / 8;
    const bool pcm = layout->format_tag == 1 && layout->bits % 8 == 0 && bytes >= 1 && bytes <= 4;
    const bool real = layout->format_tag == 3 && layout->bits == 32;
    if (format_bytes != 16 || (!pcm && !real) || layout->block_align != layout->channels * bytes ||
        layout->bytes_per_second != layout->rate * layout->block_align) {
        return std::nullopt;
    }
    const std::size_t held =
        std::min<std::size_t>(layout->data_bytes, file.size() - layout->data_at);
    const std::size_t frames = held / layout->block_align;
    std::vector<double> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < layout->channels; ++c) {
            const std::byte* at = file.data() + layout->data_at + f * layout->block_align +
                                  static_cast<std::size_t>(c * bytes);
            std::uint32_t raw = 0;
            for (int i = 0; i < bytes; ++i) {
                raw |= static_cast<std::uint32_t>(at[i]) << (8 * i);
            }
            if (real) {
                float value = 0;
                std::memcpy(&value, &raw, sizeof value);
                if (!std::isfinite(value)) {
                    return std::nullopt;
                }
                sum += value;
            } else if (bytes == 1) {
                sum += (static_cast<double>(raw) - 128) / 128;
            } else {
                const int shift = 32 - 8 * bytes;
                const auto value = static_cast<std::int32_t>(raw << shift);
                sum += static_cast<double>(value) / 2147483648.0;
            }
        }
        mono[f] = sum / layout->channels;
    }
    rate = layout->rate;
    return mono;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<std::int16_t> pcm = porukamin::DecodeCueToMono(file, kRate);
    Require(pcm.size() <= static_cast<std::size_t>(kRate) * porukamin::kLongestCueSeconds + 1,
            "longer than a cue");

    std::uint32_t rate = 0;
    const std::optional<std::vector<double>> reference =
        ReferenceMono({reinterpret_cast<const std::byte*>(data), size}, rate);
    if (!reference) {
        return 0;
    }
    // Resampled to the stream's rate: as many samples as the time takes.
    const double expected = static_cast<double>(reference->size()) * kRate / rate;
    Require(std::abs(static_cast<double>(pcm.size()) - expected) <= 1, "length");
    if (rate != kRate) {
        return 0;
    }
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const double sample = std::clamp((*reference)[i] * 32768.0, -32768.0, 32767.0);
        Require(std::abs(pcm[i] - sample) <= 1.5, "a sample");
    }
    return 0;
}
