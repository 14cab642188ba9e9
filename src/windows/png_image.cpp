#include "windows/png_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

// Only what the card art needs: PNG from memory, 8 bits a channel.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace porukamin::win {

namespace {

// Larger than any card art at any scale; a file that states more is none.
constexpr std::uint32_t kLargestSide = 4096;

std::uint32_t Big32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           std::uint32_t{at[3]};
}

// Whether stb_image may be handed the file: a PNG signature, a picture of
// at most kLargestSide a side, every chunk up to the end inside the file,
// and no empty data chunk (which stb_image copies from a null buffer).
bool FitForDecoding(const std::uint8_t* file, std::size_t size) {
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    constexpr std::size_t kHeaderEnd = 8 + 8 + 13;  // the signature, IHDR's length and type, IHDR
    if (size < kHeaderEnd || !std::equal(kSignature.begin(), kSignature.end(), file) ||
        std::memcmp(file + 12, "IHDR", 4) != 0 || Big32(file + 16) > kLargestSide ||
        Big32(file + 20) > kLargestSide) {
        return false;
    }
    for (std::size_t at = 8; at + 8 <= size;) {
        const std::uint32_t length = Big32(file + at);
        const std::uint8_t* type = file + at + 4;
        if (size - at < 12 || length > size - at - 12 ||
            (length == 0 && std::memcmp(type, "IDAT", 4) == 0)) {
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + std::size_t{length};  // length, type, data, CRC
    }
    return true;
}

// Rounded as a converter to premultiplied pixels rounds: to the nearest.
std::uint8_t Premultiplied(std::uint8_t channel, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

}  // namespace

std::optional<PixelImage> DecodePng(const void* bytes, std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !FitForDecoding(static_cast<const std::uint8_t*>(bytes), size)) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(static_cast<const stbi_uc*>(bytes),
                                          static_cast<int>(size), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    PixelImage image{width, height, {}};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image.bgra.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* from = rgba + i * 4;
        std::uint8_t* to = image.bgra.data() + i * 4;
        const std::uint8_t alpha = from[3];
        to[0] = Premultiplied(from[2], alpha);
        to[1] = Premultiplied(from[1], alpha);
        to[2] = Premultiplied(from[0], alpha);
        to[3] = alpha;
    }
    stbi_image_free(rgba);
    return image;
}

// Each target pixel the mean of what it covers, which neither blurs a
// slight reduction much nor rings at the edges; the channels are
// premultiplied already, so each is resampled on its own.
PixelImage Resized(const PixelImage& image, int width, int height) {
    PixelImage resized{width, height, {}};
    resized.bgra.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbir_resize_uint8_generic(image.bgra.data(), image.width, image.height, 0, resized.bgra.data(),
                               width, height, 0, 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                               STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
    return resized;
}

}  // namespace porukamin::win
