#pragma once

// PNG pictures decoded in the program, by stb_image (Debian's libstb-dev,
// compiled into png_image.cpp alone), so that the card art needs no imaging
// library of the system: premultiplied BGRA rows, top row first, as GDI's
// AlphaBlend draws them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace porukamin::win {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;  // width × height × 4, premultiplied
};

// The picture of a PNG file in memory; none where it is not one, is larger
// than any card art (4096 pixels a side) or is broken in its chunks.
std::optional<PixelImage> DecodePng(const void* bytes, std::size_t size);

// The picture resampled to width × height.
PixelImage Resized(const PixelImage& image, int width, int height);

}  // namespace porukamin::win
