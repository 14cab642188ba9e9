/*
 * Tests the check that a sound file is a complete RIFF WAVE file. Small helpers build files in
 * memory chunk by chunk, with sizes that may differ from the bytes really present, and a table
 * says which results count as whole. A second test runs the same check over the sound files on
 * disk.
 */
#include "shared/wave_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/looks.h"

namespace porukamin {
namespace {

using Bytes = std::vector<std::byte>;

// RIFF sizes are little-endian, so the lowest byte goes first: 100 becomes 64 00 00 00 in hex.
void Put32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
    }
}

// Copies exactly four characters without a terminator, so a shorter tag must be filled up with
// spaces, as in "fmt ".
void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::byte>(tag[i]));
    }
}

// The stated size goes into the header while the actual count sets how many zero bytes follow. No
// pad byte is added, so a caller with an odd size appends its own.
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
    // The RIFF size counts the WAVE tag and the chunks but not the first eight bytes. A 16 byte
    // format and 100 bytes of data give 24 + 108 + 4 = 136, in a file of 144 bytes.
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

struct Case {
    std::string name;
    Bytes file;
    bool whole;
};

TEST(WaveCheck, TakesWholeFilesAndRejectsEveryChunkThatRunsPastTheEnd) {
    const Bytes format = Chunk("fmt ", 16);
    const Bytes data = Chunk("data", 100);
    const Bytes whole = Riff(Chunks({format, data}));
    Bytes cut = whole;
    // The 134 bytes left still carry a RIFF size of 136 and a data size of 100, with only 90 bytes
    // of data behind it.
    cut.resize(cut.size() - 10);
    Bytes padded_list = Chunk("LIST", 3);
    padded_list.push_back(std::byte{0});  // an odd chunk is padded to even

    // The stated size 0xFFFFFFF0 probes overflow: added to the chunk body's offset of 20 in 32
    // bits, it would wrap round to 4 and seem to fit.
    const std::vector<Case> cases{
        {"a format and a data chunk", whole, true},
        {"an odd-sized chunk before the data, with its pad byte",
         Riff(Chunks({format, padded_list, data})), true},
        {"a longer format chunk (WAVEFORMATEX)", Riff(Chunks({Chunk("fmt ", 18), data})), true},
        {"nothing at all", Bytes{}, false},
        {"a file cut short inside its data", cut, false},
        {"a RIFF size beyond the file", Riff(Chunks({format, data}), 4000), false},
        {"a data chunk that states more than the file holds",
         Riff(Chunks({format, Chunk("data", 1000, 100)})), false},
        {"a format chunk that states more than the file holds",
         Riff(Chunks({Chunk("fmt ", 0xFFFFFFF0u, 16), data})), false},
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

TEST(WaveCheck, TakesEveryCueTheGameShips) {
    for (int i = 0; i < kCueCount; ++i) {
        const std::string name(CueFileName(static_cast<Cue>(i)));
        SCOPED_TRACE(name);
        std::ifstream in(std::string(PORUKAMIN_SOUNDS_DIR) + "/" + name, std::ios::binary);
        // Stops the whole test at the first file that can't be opened, as there would be nothing
        // to check.
        ASSERT_TRUE(in.good());
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::vector<char> chars((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        Bytes file(chars.size());
        std::memcpy(file.data(), chars.data(), chars.size());
        EXPECT_TRUE(IsWholeWave(file));
    }
}

}  // namespace
}  // namespace porukamin
