#include "qt/sound/cue_decoder.h"

#include <sndfile.h>

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numeric>
#include <optional>
#include <span>

#include "qt/sound/cue_file.h"
#include "shared/wave_check.h"

namespace porukamin {

namespace {

// libsndfile reads from memory through these.
struct MemoryFile {
    const QByteArray& bytes;
    sf_count_t at = 0;
};

sf_count_t LengthOf(void* file) {
    return static_cast<MemoryFile*>(file)->bytes.size();
}

sf_count_t SeekIn(sf_count_t offset, int whence, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const sf_count_t size = memory->bytes.size();
    sf_count_t to = offset;
    if (whence == SEEK_CUR) {
        to += memory->at;
    } else if (whence == SEEK_END) {
        to += size;
    }
    memory->at = std::clamp<sf_count_t>(to, 0, size);
    return memory->at;
}

sf_count_t ReadFrom(void* out, sf_count_t count, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const sf_count_t taken = std::min<sf_count_t>(count, memory->bytes.size() - memory->at);
    std::copy_n(memory->bytes.constData() + memory->at, taken, static_cast<char*>(out));
    memory->at += taken;
    return taken;
}

sf_count_t WriteTo(const void* /*in*/, sf_count_t /*count*/, void* /*file*/) {
    return 0;
}

sf_count_t PositionIn(void* file) {
    return static_cast<MemoryFile*>(file)->at;
}

using SoundFile = std::unique_ptr<SNDFILE, decltype(&sf_close)>;

// Frames read at a time: the file's own count is not trusted (an MP3's
// header may claim 2e12).
constexpr sf_count_t kChunkFrames = 4096;

// Every frame of the file as floats, its channels averaged; nothing where
// libsndfile cannot read it, its rate or channels are no cue's, or it plays
// longer than a cue may.
std::vector<float> ReadMono(const QByteArray& bytes, int& rate) {
    SF_VIRTUAL_IO io{&LengthOf, &SeekIn, &ReadFrom, &WriteTo, &PositionIn};
    MemoryFile memory{bytes};
    SF_INFO info{};
    const SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory), &sf_close);
    if (!file || info.channels < 1 || info.channels > kMostCueChannels ||
        info.samplerate < static_cast<int>(kLowestCueRate) ||
        info.samplerate > static_cast<int>(kHighestCueRate)) {
        return {};
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    const auto longest = static_cast<std::size_t>(info.samplerate) * kLongestCueSeconds;
    std::vector<float> frames(static_cast<std::size_t>(kChunkFrames) * channels);
    std::vector<float> mono;
    for (;;) {
        const sf_count_t read = sf_readf_float(file.get(), frames.data(), kChunkFrames);
        if (read <= 0) {
            break;
        }
        if (mono.size() + static_cast<std::size_t>(read) > longest) {
            return {};
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(read); ++i) {
            const auto frame = frames.begin() + static_cast<std::ptrdiff_t>(i * channels);
            mono.push_back(
                std::accumulate(frame, frame + static_cast<std::ptrdiff_t>(channels), 0.0F) /
                static_cast<float>(channels));
        }
    }
    rate = info.samplerate;
    return mono;
}

// Linear interpolation: the shipped cues need none, and a cue file of
// another rate is a player's own, short and played once in a while.
std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
    const double step = static_cast<double>(from) / to;
    const auto frames = static_cast<std::size_t>(std::floor(static_cast<double>(in.size()) / step));
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto left = std::min(static_cast<std::size_t>(at), in.size() - 1);
        const auto right = std::min(left + 1, in.size() - 1);
        const auto weight = static_cast<float>(at - static_cast<double>(left));
        out[i] = in[left] + (in[right] - in[left]) * weight;
    }
    return out;
}

std::int16_t ToSample(float value) {
    if (!std::isfinite(value)) {
        return 0;  // a float file may hold anything
    }
    return static_cast<std::int16_t>(
        std::lround(std::clamp(value * 32768.0F, -32768.0F, 32767.0F)));
}

// The samples of a plain WAV file that already is 16-bit mono PCM at rate,
// as the shipped cues are, read without libsndfile (which, for all the
// formats it knows, costs the process a few hundred kilobytes more to run);
// nothing for any other file.
std::optional<std::vector<std::int16_t>> ReadPlainWav(const QByteArray& file, int rate) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file.constData()),
                                           static_cast<std::size_t>(file.size()));
    const std::optional<WaveLayout> layout = ReadWaveLayout(bytes);
    constexpr std::uint16_t kPcm = 1;
    if (!layout || layout->data_at + layout->data_bytes > bytes.size() ||
        layout->format_tag != kPcm || layout->channels != 1 ||
        layout->rate != static_cast<std::uint32_t>(rate) || layout->bits != 16) {
        return std::nullopt;
    }
    std::vector<std::int16_t> samples(layout->data_bytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = qFromLittleEndian<std::int16_t>(file.constData() + layout->data_at + 2 * i);
    }
    return samples;
}

}  // namespace

std::vector<std::int16_t> DecodeCueToMono(const QByteArray& file, int rate) {
    const std::optional<QByteArray> wave = CueWave(file);
    if (!wave) {
        return {};
    }
    if (std::optional<std::vector<std::int16_t>> plain = ReadPlainWav(*wave, rate)) {
        return *std::move(plain);
    }
    int file_rate = 0;
    std::vector<float> mono = ReadMono(*wave, file_rate);
    if (!mono.empty() && file_rate != rate) {
        mono = Resample(mono, file_rate, rate);
    }
    std::vector<std::int16_t> samples(mono.size());
    std::transform(mono.begin(), mono.end(), samples.begin(), &ToSample);
    return samples;
}

}  // namespace porukamin
