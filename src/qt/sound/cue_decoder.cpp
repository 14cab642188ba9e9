#include "qt/sound/cue_decoder.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>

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
            sum += frames[i * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)];
        }
        mono[i] = sum / static_cast<float>(info.channels);
    }
    rate = info.samplerate;
    return mono;
}

std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
    const double ratio = static_cast<double>(to) / from;
    // Room for the rounding of the converter's output length.
    std::vector<float> out(static_cast<std::size_t>(static_cast<double>(in.size()) * ratio) + 16);
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = static_cast<long>(in.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = ratio;
    if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1) != 0) {
        return {};
    }
    out.resize(static_cast<std::size_t>(data.output_frames_gen));
    return out;
}

}  // namespace

std::vector<std::int16_t> DecodeCueToMono(const QByteArray& file, int rate) {
    int file_rate = 0;
    std::vector<float> mono = ReadMono(file, file_rate);
    if (!mono.empty() && file_rate != rate) {
        mono = Resample(mono, file_rate, rate);
    }
    std::vector<std::int16_t> samples(mono.size());
    src_float_to_short_array(mono.data(), samples.data(), static_cast<int>(mono.size()));
    return samples;
}

}  // namespace porukamin
