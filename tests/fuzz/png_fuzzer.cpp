// The card art's PNG decoding of the Windows program (stb_image, with the
// program's options), on any bytes: a picture of the size it states, each
// channel premultiplied, or none; and resampled to any small size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "windows/png_image.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using porukamin::win::PixelImage;
    const std::optional<PixelImage> image = porukamin::win::DecodePng(data, size);
    if (!image) {
        return 0;
    }
    Require(image->width > 0 && image->height > 0);
    Require(image->bgra.size() ==
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4);
    for (std::size_t i = 0; i < image->bgra.size(); i += 4) {
        const std::uint8_t alpha = image->bgra[i + 3];
        Require(image->bgra[i] <= alpha && image->bgra[i + 1] <= alpha &&
                image->bgra[i + 2] <= alpha);
    }
    // As the art is drawn at another scale: a little larger or smaller.
    const int width = 1 + static_cast<int>(size % 97);
    const int height = 1 + static_cast<int>((size / 97) % 89);
    const PixelImage resized = porukamin::win::Resized(*image, width, height);
    Require(resized.bgra.size() == static_cast<std::size_t>(width * height * 4));
    return 0;
}
