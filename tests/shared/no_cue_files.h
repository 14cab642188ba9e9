#pragma once

// Two files that players put in a cue's place and that no cue can be: each
// must play as silence, and the game go on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace porukamin::testing {

using FileBytes = std::vector<std::byte>;

inline void AppendHex(FileBytes& out, std::string_view hex) {
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (std::size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] != ' ') {
            out.push_back(static_cast<std::byte>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
            ++i;
        }
    }
}

inline void AppendLittle(FileBytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
    }
}

// 8-bit PCM mono at 1 Hz: one MiB of silence that stands for 12 days, and
// 48 000 samples of each at the sound server's rate.
inline FileBytes OneHertzCue() {
    FileBytes file;
    AppendHex(file,
              "52494646 24001000 57415645 666d7420 10000000 0100 0100 01000000 01000000 0100 "
              "0800 64617461 00001000");
    file.insert(file.end(), std::size_t{1} << 20, std::byte{0x80});
    return file;
}

// MPEG-1 Layer III in a WAVE file (format tag 0x55), 44.1 kHz mono: eight
// silent frames of 128 kbit/s, the first a Xing header that claims
// 0x7fffffff frames, some 2.47e12 samples.
inline FileBytes EndlessMp3Cue() {
    constexpr std::size_t kFrameBytes = 417;  // 144 × 128000 / 44100
    constexpr int kFrames = 8;
    FileBytes data;
    for (int i = 0; i < kFrames; ++i) {
        const std::size_t start = data.size();
        AppendHex(data, "fffb90c4");  // sync, MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, mono
        data.resize(start + 21);      // after 17 bytes of side information
        if (i == 0) {
            AppendHex(data, "58696e67 00000001 7fffffff");  // "Xing", frames present, frames
        }
        data.resize(start + kFrameBytes);
    }
    FileBytes format;
    AppendLittle(format, 0x55, 2);   // MPEG Layer III
    AppendLittle(format, 1, 2);      // channels
    AppendLittle(format, 44100, 4);  // rate
    AppendLittle(format, 16000, 4);  // bytes a second
    AppendLittle(format, 1, 2);      // block
    AppendLittle(format, 0, 2);      // bits
    AppendLittle(format, 12, 2);     // what follows
    AppendLittle(format, 1, 2);      // MPEGLAYER3_ID_MPEG
    AppendLittle(format, 2, 4);      // no padding
    AppendLittle(format, kFrameBytes, 2);
    AppendLittle(format, 1, 2);     // frames a block
    AppendLittle(format, 1393, 2);  // codec delay

    FileBytes file;
    AppendHex(file, "52494646");
    AppendLittle(file, static_cast<std::uint32_t>(4 + 8 + format.size() + 8 + data.size()), 4);
    AppendHex(file, "57415645 666d7420");
    AppendLittle(file, static_cast<std::uint32_t>(format.size()), 4);
    file.insert(file.end(), format.begin(), format.end());
    AppendHex(file, "64617461");
    AppendLittle(file, static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

}  // namespace porukamin::testing
