#pragma once

// Makes WAV files of any PCM or float layout for the tests, and reads back
// the 16-bit PCM mono files the game ships.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace porukamin::testing {

enum class SampleType { UnsignedInt8, SignedInt16, SignedInt24, Float32 };

struct WavLayout {
    int rate = 48000;
    SampleType type = SampleType::SignedInt16;
    int channels = 1;
};

// A WAV file holding a sine tone of ms milliseconds at half scale.
QByteArray MakeToneWav(const WavLayout& layout, int ms, double frequency = 440.0);

// An AIFF file (another sound format, which the player must refuse) holding a
// 16-bit 48 kHz mono sine tone of ms milliseconds.
QByteArray MakeToneAiff(int ms, double frequency = 440.0);

// The header of a 16-bit PCM mono WAV file whose data chunk claims
// data_bytes bytes, without the data.
QByteArray MakeWavHeader(int rate, std::uint32_t data_bytes);

bool WriteFile(const QString& path, const QByteArray& bytes);

struct MonoPcm16 {
    int rate = 0;
    std::vector<std::int16_t> samples;

    double Ms() const { return samples.size() * 1000.0 / rate; }
};

// The samples of a WAV file if it is plain 16-bit PCM mono (format tag 1),
// otherwise nothing.
std::optional<MonoPcm16> ReadMonoPcm16(const QString& path);

}  // namespace porukamin::testing
