#include "qt/sound/cue_decoder.h"

#include <sndfile.h>

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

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

// Every frame of the file as floats, its channels averaged.
std::vector<float> ReadMono(const QByteArray& bytes, int& rate) {
    SF_VIRTUAL_IO io{&LengthOf, &SeekIn, &ReadFrom, &WriteTo, &PositionIn};
    MemoryFile memory{bytes};
    SF_INFO info{};
    const SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory), &sf_close);
    if (!file || info.channels < 1 || info.samplerate < 1 || info.frames < 1) {
        return {};
    }
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(file.get(), frames.data(), info.frames);
    std::vector<float> mono(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) {
            sum +=
                frames[i * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)];
        }
        mono[i] = sum / static_cast<float>(info.channels);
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
        const auto left = static_cast<std::size_t>(at);
        const auto right = std::min(left + 1, in.size() - 1);
        const auto weight = static_cast<float>(at - static_cast<double>(left));
        out[i] = in[left] + (in[right] - in[left]) * weight;
    }
    return out;
}

std::int16_t ToSample(float value) {
    return static_cast<std::int16_t>(
        std::lround(std::clamp(value * 32768.0F, -32768.0F, 32767.0F)));
}

std::uint32_t Le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

std::uint16_t Le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

// The samples of a plain WAV file that already is 16-bit mono PCM at rate,
// as the shipped cues are, read without libsndfile (which, for all the
// formats it knows, costs the process a few hundred kilobytes more to run);
// nothing for any other file.
std::optional<std::vector<std::int16_t>> ReadPlainWav(const QByteArray& file, int rate) {
    constexpr qsizetype kChunkHeader = 8;
    bool format_fits = false;
    for (qsizetype at = 12; at + kChunkHeader <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const std::uint32_t size = Le32(file, at + 4);
        const qsizetype body = at + kChunkHeader;
        if (size > static_cast<std::uint64_t>(file.size() - body)) {
            return std::nullopt;
        }
        if (id == "fmt ") {
            constexpr std::uint16_t kPcm = 1;
            format_fits = size >= 16 && Le16(file, body) == kPcm && Le16(file, body + 2) == 1 &&
                          Le32(file, body + 4) == static_cast<std::uint32_t>(rate) &&
                          Le16(file, body + 14) == 16;
            if (!format_fits) {
                return std::nullopt;
            }
        } else if (id == "data" && format_fits) {
            std::vector<std::int16_t> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] =
                    static_cast<std::int16_t>(Le16(file, body + static_cast<qsizetype>(2 * i)));
            }
            return samples;
        }
        at = body + size + (size % 2);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::int16_t> DecodeCueToMono(const QByteArray& file, int rate) {
    if (std::optional<std::vector<std::int16_t>> plain = ReadPlainWav(file, rate)) {
        return *std::move(plain);
    }
    int file_rate = 0;
    std::vector<float> mono = ReadMono(file, file_rate);
    if (!mono.empty() && file_rate != rate) {
        mono = Resample(mono, file_rate, rate);
    }
    std::vector<std::int16_t> samples(mono.size());
    std::transform(mono.begin(), mono.end(), samples.begin(), &ToSample);
    return samples;
}

}  // namespace porukamin
