/*
 * Builds sound files byte by byte in memory and reads one plain kind back. The WAV makers share
 * one 44-byte header builder, so their size fields follow the same arithmetic, while the AIFF
 * maker stands apart because that format stores numbers big-endian. The reader walks the chunks in
 * file order and needs the format before the samples.
 */
#include "wav_file.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <numbers>

namespace porukamin::testing {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;

// The bytes come out low first whatever the host's own order, as WAV requires.
void Append16(QByteArray& out, std::uint16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Append32(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

int BytesPerSample(SampleType type) {
    switch (type) {
        case SampleType::UnsignedInt8:
            return 1;
        case SampleType::SignedInt16:
            return 2;
        case SampleType::SignedInt24:
            return 3;
        case SampleType::Float32:
            return 4;
    }
    return 2;
}

// value in [-1, 1]
void AppendSample(QByteArray& out, SampleType type, double value) {
    switch (type) {
        case SampleType::UnsignedInt8:
            // 8-bit WAV samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
            out.append(static_cast<char>(std::lround(128 + value * 127)));
            return;
        case SampleType::SignedInt16:
            // The cast keeps the two's complement bits: -1 becomes -32767, stored as 0x8001.
            Append16(out, static_cast<std::uint16_t>(std::lround(value * 32767)));
            return;
        case SampleType::SignedInt24: {
            // The low three bytes of the two's complement value are the sample, lowest first: -0.5
            // rounds to -4194304 and is written as 00 00 c0.
            const auto v = static_cast<std::uint32_t>(std::lround(value * 8388607));
            out.append(static_cast<char>(v & 0xff));
            out.append(static_cast<char>((v >> 8) & 0xff));
            out.append(static_cast<char>((v >> 16) & 0xff));
            return;
        }
        case SampleType::Float32: {
            const float f = static_cast<float>(value);
            std::uint32_t bits;
            // Copies the float's bits; a numeric cast would convert the value instead.
            std::memcpy(&bits, &f, sizeof bits);
            Append32(out, bits);
            return;
        }
    }
}

QByteArray Header(std::uint16_t format_tag, int rate, int channels, int sample_bytes,
                  std::uint32_t data_bytes) {
    // Bytes in one frame, that is one sample for every channel.
    const auto block = static_cast<std::uint16_t>(channels * sample_bytes);
    QByteArray out;
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's head make 36.
    Append32(out, 36 + data_bytes);
    out.append("WAVE");
    out.append("fmt ");
    Append32(out, 16);
    Append16(out, format_tag);
    Append16(out, static_cast<std::uint16_t>(channels));
    Append32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 48000 frames of 2 bytes give 96000.
    Append32(out, static_cast<std::uint32_t>(rate) * block);
    Append16(out, block);
    Append16(out, static_cast<std::uint16_t>(sample_bytes * 8));
    out.append("data");
    Append32(out, data_bytes);
    return out;
}

// Does no bounds check; the caller must know that all four bytes lie inside the array.
std::uint32_t Read32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

std::uint16_t Read16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

}  // namespace

QByteArray MakeToneWav(const WavLayout& layout, int ms, double frequency) {
    // Whole frames, rounded down: 200 ms at 48000 Hz give 9600. The product is an int, so at that
    // rate ms must stay below 44740.
    const int frames = layout.rate * ms / 1000;
    const int sample_bytes = BytesPerSample(layout.type);
    QByteArray data;
    data.reserve(frames * layout.channels * sample_bytes);
    for (int i = 0; i < frames; ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * frequency * i / layout.rate);
        // Channels are interleaved, each carrying the same value.
        for (int c = 0; c < layout.channels; ++c) {
            AppendSample(data, layout.type, value);
        }
    }
    const std::uint16_t tag = layout.type == SampleType::Float32 ? kFormatFloat : kFormatPcm;
    return Header(tag, layout.rate, layout.channels, sample_bytes,
                  static_cast<std::uint32_t>(data.size())) +
           data;
}

QByteArray MakeToneAiff(int ms, double frequency) {
    constexpr int kRate = 48000;
    const int frames = kRate * ms / 1000;
    QByteArray samples;
    for (int i = 0; i < frames; ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * frequency * i / kRate);
        char bytes[2];
        qToBigEndian(static_cast<std::int16_t>(std::lround(value * 32767)), bytes);
        samples.append(bytes, 2);
    }
    auto big32 = [](std::uint32_t value) {
        char bytes[4];
        qToBigEndian(value, bytes);
        return QByteArray(bytes, 4);
    };
    auto big16 = [](std::uint16_t value) {
        char bytes[2];
        qToBigEndian(value, bytes);
        return QByteArray(bytes, 2);
    };
    // 48000 as an 80-bit extended float: exponent 16383 + 15, mantissa 48000 << 48.
    const QByteArray rate("\x40\x0e\xbb\x80\x00\x00\x00\x00\x00\x00", 10);
    // The 18 bytes counted are channels (2), frames (4), bits per sample (2) and the rate (10).
    const QByteArray common = "COMM" + big32(18) + big16(1) +
                              big32(static_cast<std::uint32_t>(frames)) + big16(16) + rate;
    // The 8 extra bytes are the offset and block size fields, both zero, that precede the samples.
    const QByteArray sound = "SSND" + big32(static_cast<std::uint32_t>(8 + samples.size())) +
                             big32(0) + big32(0) + samples;
    const QByteArray body = "AIFF" + common + sound;
    // The outer size counts from "AIFF" on, without "FORM" and the size field itself.
    return "FORM" + big32(static_cast<std::uint32_t>(body.size())) + body;
}

QByteArray MakeWavHeader(int rate, std::uint32_t data_bytes) {
    return Header(kFormatPcm, rate, 1, 2, data_bytes);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A write that takes fewer bytes than given counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

std::optional<MonoPcm16> ReadMonoPcm16(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<MonoPcm16> pcm;
    // Stays false until a fitting format chunk is met, so a data chunk ahead of it is skipped like
    // an unknown one.
    bool format_ok = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = Read32(bytes, at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than the file has left rejects the whole file, which also
        // keeps the reads below in bounds.
        if (body + size > bytes.size()) {
            return std::nullopt;
        }
        // A longer format chunk is accepted; only its first 16 bytes are looked at. The tag lies
        // at offset 0, channels at 2, rate at 4 and bits per sample at 14.
        if (id == "fmt " && size >= 16) {
            format_ok = Read16(bytes, body) == kFormatPcm && Read16(bytes, body + 2) == 1 &&
                        Read16(bytes, body + 14) == 16;
            pcm = MonoPcm16{static_cast<int>(Read32(bytes, body + 4)), {}};
        } else if (id == "data" && format_ok && pcm) {
            // An odd last byte is dropped by the division.
            pcm->samples.resize(static_cast<std::size_t>(size / 2));
            for (std::size_t i = 0; i < pcm->samples.size(); ++i) {
                pcm->samples[i] = static_cast<std::int16_t>(Read16(bytes, body + 2 * i));
            }
            return pcm;
        }
        // Chunks start at even offsets, so an odd size is followed by one padding byte: a 5-byte
        // chunk at 12 puts the next at 26.
        at = body + size + (size & 1);
    }
    // No data chunk followed a fitting format chunk.
    return std::nullopt;
}

}  // namespace porukamin::testing
