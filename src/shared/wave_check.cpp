/*
 * Walks the chunks of a RIFF file from the first one after the header, checking each stated size
 * against the end before moving on. The walk succeeds only on reaching a data chunk after a format
 * chunk; running out of chunks counts as failure.
 */
#include "shared/wave_check.h"

#include <cstdint>
#include <string_view>

namespace porukamin {

namespace {

std::uint32_t Little32(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

bool IsTag(std::span<const std::byte> bytes, std::size_t at, std::string_view tag) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (static_cast<char>(bytes[at + i]) != tag[i]) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t kHeader = 12;      // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeader = 8;  // tag, size
constexpr std::uint32_t kMinimumFormat = 16;

}  // namespace

bool IsWholeWave(std::span<const std::byte> file) {
    if (file.size() < kHeader || !IsTag(file, 0, "RIFF") || !IsTag(file, 8, "WAVE")) {
        return false;
    }
    // The size field leaves out the first 8 bytes. The sum is made in 64 bits so that a size near
    // the 32-bit limit cannot wrap round to a small end.
    const std::uint64_t end = std::uint64_t{Little32(file, 4)} + 8;
    if (end > file.size()) {
        return false;
    }
    bool format = false;
    for (std::uint64_t at = kHeader; at + kChunkHeader <= end;) {
        const auto chunk = static_cast<std::size_t>(at);
        const std::uint32_t size = Little32(file, chunk + 4);
        // A chunk at 12 with size 5 ends at 25, and the next starts at 26. The check below leaves
        // the padding byte out, so a last chunk may lack it.
        const std::uint64_t next = at + kChunkHeader + size + (size & 1);  // padded to even
        if (at + kChunkHeader + size > end) {
            return false;
        }
        if (IsTag(file, chunk, "fmt ")) {
            if (size < kMinimumFormat) {
                return false;
            }
            format = true;
        } else if (IsTag(file, chunk, "data")) {
            return format;
        }
        at = next;
    }
    return false;
}

}  // namespace porukamin
