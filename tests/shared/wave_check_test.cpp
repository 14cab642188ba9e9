/*
 * Builds small RIFF WAVE files in memory and checks the verdicts of IsWholeWave, ReadWaveLayout
 * and CueFaultOf on them. The byte helpers append to a buffer, the chunk helpers turn that into
 * separate pieces, and Riff wraps the joined pieces in a file header. Stated sizes can differ from
 * the bytes present, so a test can make a header lie. Two tests run tables of named cases, one
 * checks the parsed fields of a single file, and the last reads the game's sound files from disk.
 */
#include "shared/wave_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/looks.h"
#include "no_cue_files.h"

namespace porukamin {
namespace {

using Bytes = std::vector<std::byte>;

// Low byte first, as RIFF stores numbers, whatever the host's byte order: 48000 (0xBB80) becomes
// 80 BB 00 00.
void Put32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
    }
}

// Reads four characters without looking for a terminator, so a shorter tag must be padded with
// spaces, as "fmt " is.
void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::byte>(tag[i]));
    }
}

// The header carries `stated` while `actual` zero bytes follow. No pad byte is added after an odd
// length; a caller that needs one appends it.
void PutChunk(Bytes& out, const char* tag, std::uint32_t stated, std::size_t actual) {
    PutTag(out, tag);
    Put32(out, stated);
    out.insert(out.end(), actual, std::byte{0});
}

// A RIFF WAVE file of the given chunks, its RIFF size as stated or, by
// default, the true one.
Bytes Riff(const Bytes& chunks, std::int64_t stated_size = -1) {
    Bytes file;
    PutTag(file, "RIFF");
    // The RIFF size leaves out its own eight-byte header but counts "WAVE", hence the 4. Chunks of
    // 132 bytes state 136 and make a file of 144. Zero counts as a stated size; a negative one
    // asks for the true size.
    Put32(file, stated_size >= 0 ? static_cast<std::uint32_t>(stated_size)
                                 : static_cast<std::uint32_t>(chunks.size() + 4));
    PutTag(file, "WAVE");
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

Bytes Chunks(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes Chunk(const char* tag, std::uint32_t stated, std::size_t actual) {
    Bytes out;
    PutChunk(out, tag, stated, actual);
    return out;
}

Bytes Chunk(const char* tag, std::uint32_t size) {
    return Chunk(tag, size, size);
}

// A format chunk of PCM (or of the tag given), with extra bytes after the
// first 16 as WAVEFORMATEX has.
Bytes Format(std::uint32_t rate = 48000, std::uint16_t channels = 1, std::uint16_t bits = 16,
             std::uint16_t tag = 1, std::size_t extra = 0) {
    Bytes out;
    PutTag(out, "fmt ");
    Put32(out, static_cast<std::uint32_t>(16 + extra));
    // Bits round up to whole bytes: 24-bit stereo gives 2 × 3 = 6. Zero bits or zero channels give
    // a block of 0, and so a byte rate of 0 below.
    const auto block = static_cast<std::uint32_t>(channels * ((bits + 7) / 8));
    // Two 16-bit fields in one write: the low half lands first in the file, so the tag precedes
    // the channels. Block and bits are packed the same way.
    Put32(out, tag | (std::uint32_t{channels} << 16));
    Put32(out, rate);
    Put32(out, rate * block);
    Put32(out, block | (std::uint32_t{bits} << 16));
    out.insert(out.end(), extra, std::byte{0});
    return out;
}

struct Case {
    std::string name;
    Bytes file;
    bool whole;
};

TEST(WaveCheck, TakesWholeFilesAndRejectsEveryChunkThatRunsPastTheEnd) {
    const Bytes format = Format();
    const Bytes data = Chunk("data", 100);
    const Bytes whole = Riff(Chunks({format, data}));
    Bytes cut = whole;
    // Both the RIFF size and the data chunk's size now reach ten bytes past the end.
    cut.resize(cut.size() - 10);
    Bytes padded_list = Chunk("LIST", 3);
    // The chunk still states 3, since the pad is not part of its size; a reader has to step over 4
    // bytes to find the next header.
    padded_list.push_back(std::byte{0});  // an odd chunk is padded to even

    // The size 0xFFFFFFF0 also tests overflow: added in 32 bits to the chunk body's offset, 20, it
    // would wrap to 4 and seem to lie inside the file.
    const std::vector<Case> cases{
        {"a format and a data chunk", whole, true},
        {"an odd-sized chunk before the data, with its pad byte",
         Riff(Chunks({format, padded_list, data})), true},
        {"a longer format chunk (WAVEFORMATEX)", Riff(Chunks({Format(48000, 1, 16, 1, 2), data})),
         true},
        {"nothing at all", Bytes{}, false},
        {"a file cut short inside its data", cut, false},
        {"a RIFF size beyond the file", Riff(Chunks({format, data}), 4000), false},
        {"a data chunk that states more than the file holds",
         Riff(Chunks({format, Chunk("data", 1000, 100)})), false},
        {"a format chunk that states more than the file holds",
         Riff(Chunks({Chunk("fmt ", 0xFFFFFFF0u, 16), data})), false},
        {"a second data chunk after the first", Riff(Chunks({format, data, Chunk("data", 6)})),
         true},
        {"data before any format", Riff(Chunks({data, format})), false},
        {"a format chunk too short for a format", Riff(Chunks({Chunk("fmt ", 8), data})), false},
        {"no data chunk", Riff(Chunks({format})), false},
        {"not a RIFF file", Bytes(64, std::byte{'x'}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWholeWave(c.file), c.whole);
    }
}

// A sound in memory is played as its format chunk says: a rate, channels
// or a length no cue has would have the player make days of sound.
TEST(WaveCheck, RejectsWhatNoCueCanBe) {
    const Bytes data = Chunk("data", 4800);
    const Bytes one_hertz = testing::OneHertzCue();
    // Limits come in pairs, one value just inside and one just outside. At 8000 bytes a second,
    // 240000 bytes are exactly 30 s and 240001 are too long. Nine 16-bit channels make blocks of
    // 18 bytes, so 4806 bytes (267 blocks) leave the channel count as the sole fault. The MP3
    // passes because its header gives 3336 bytes at 16000 a second, about 0.2 s.
    const std::vector<Case> cases{
        {"the 1 Hz PCM file", one_hertz, false},
        {"an MP3 in a WAVE file, whose frame count only the decoder reads",
         testing::EndlessMp3Cue(), true},
        {"8 kHz, 8-bit", Riff(Chunks({Format(8000, 1, 8), data})), true},
        {"below 8 kHz", Riff(Chunks({Format(7999, 1, 8), data})), false},
        {"192 kHz stereo, 24-bit", Riff(Chunks({Format(192000, 2, 24), data})), true},
        {"above 192 kHz", Riff(Chunks({Format(192001, 1, 16), data})), false},
        {"no channels", Riff(Chunks({Format(48000, 0), data})), false},
        {"eight channels", Riff(Chunks({Format(48000, 8), Chunk("data", 4800)})), true},
        {"nine channels", Riff(Chunks({Format(48000, 9), Chunk("data", 4806)})), false},
        {"no bytes a second in a compressed format",
         Riff(Chunks({Format(44100, 1, 0, 0x55), data})), false},
        {"an empty data chunk", Riff(Chunks({Format(), Chunk("data", 0)})), false},
        {"30 s at 8 kHz", Riff(Chunks({Format(8000, 1, 8), Chunk("data", 240000)})), true},
        {"longer than 30 s", Riff(Chunks({Format(8000, 1, 8), Chunk("data", 240001)})), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWholeWave(c.file), c.whole);
    }
}

TEST(WaveLayout, IsTheFormatAndTheFirstDataChunk) {
    const Bytes file = Riff(Chunks({Format(22050, 2, 16), Chunk("LIST", 3), Bytes{std::byte{0}},
                                    Chunk("data", 10), Chunk("data", 20)}));
    const std::optional<WaveLayout> layout = ReadWaveLayout(file);
    // Stops the test here if there is no layout, before the lines below dereference it.
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->format_tag, 1);
    EXPECT_EQ(layout->channels, 2);
    EXPECT_EQ(layout->rate, 22050u);
    EXPECT_EQ(layout->block_align, 4);
    EXPECT_EQ(layout->bits, 16);
    // RIFF header 12, format chunk 24, LIST chunk 12 with its pad, then the data chunk's own
    // header 8: the samples start at byte 56.
    EXPECT_EQ(layout->data_at, 12u + 24 + 12 + 8);
    EXPECT_EQ(layout->data_bytes, 10u);
    EXPECT_TRUE(layout->whole);

    // Cut inside the data: the layout stands, the file is not whole.
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(layout->data_at) + 4);
    // Four of the ten data bytes remain. CueFaultOf finds no fault in what the format describes,
    // so IsWholeWave must reject the file for being incomplete.
    const std::optional<WaveLayout> cut_layout = ReadWaveLayout(cut);
    ASSERT_TRUE(cut_layout);
    EXPECT_FALSE(cut_layout->whole);
    EXPECT_EQ(CueFaultOf(*cut_layout, cut.size()), CueFault::None);
    EXPECT_FALSE(IsWholeWave(cut));
}

TEST(WaveCheck, TakesEveryCueTheGameShips) {
    for (int i = 0; i < kCueCount; ++i) {
        const std::string name(CueFileName(static_cast<Cue>(i)));
        SCOPED_TRACE(name);
        std::ifstream in(std::string(PORUKAMIN_SOUNDS_DIR) + "/" + name, std::ios::binary);
        // A file that cannot be opened ends the whole test, while a failed check below lets the
        // loop go on to the next cue.
        ASSERT_TRUE(in.good());
        // The extra parentheses keep this from being parsed as a function declaration. Stream
        // buffer iterators take raw bytes, so none are skipped as white space.
        const std::vector<char> chars((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        Bytes file(chars.size());
        std::memcpy(file.data(), chars.data(), chars.size());
        EXPECT_TRUE(IsWholeWave(file));
    }
}

}  // namespace
}  // namespace porukamin
