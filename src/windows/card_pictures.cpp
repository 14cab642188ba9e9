/*
 * Turns PNG resources into GDI bitmaps for one density at a time and blends them onto a device
 * context. Loading picks a rendered scale, decodes that scale's picture for each look that has
 * art, and resizes it when its size differs from the card's. The bitmaps belong to the object
 * until another density is loaded or it is destroyed. A picture that fails to decode stays null,
 * and drawing null does nothing.
 */
#include "windows/card_pictures.h"

#include <cstddef>
#include <cstring>
#include <optional>

#include "shared/card_drawings.h"
#include "windows/card_art_resources.h"
#include "windows/png_image.h"

namespace porukamin::win {

namespace {

// The build renders each scale's pictures at the card's size there.
constexpr bool RenderedAtCardSize() {
    for (std::size_t s = 0; s < art::kScales.size(); ++s) {
        const SIZE card = CardSize(static_cast<UINT>(art::kScales[s] * 96 / 100));
        if (card.cx != art::kRenderedSizes[s][0] || card.cy != art::kRenderedSizes[s][1]) {
            return false;
        }
    }
    return true;
}
static_assert(RenderedAtCardSize(),
              "src/windows/CMakeLists.txt renders the card art at another size than CardSize");

// The smallest rendered scale whose pictures are at least as large as the
// card at dpi; the largest where none is.
std::size_t ScaleFor(UINT dpi) {
    for (std::size_t s = 0; s < art::kScales.size(); ++s) {
        // Cross-multiplied so that no division rounds: at 144 DPI a scale of 150 just passes
        // (14400 >= 14400), at 145 it fails. The first match is the smallest only while kScales
        // ascends.
        if (static_cast<UINT>(art::kScales[s]) * 96 >= dpi * 100) {
            return s;
        }
    }
    return art::kScales.size() - 1;
}

// A PNG resource of the program, decoded at size; none where any step fails.
HBITMAP Decode(int resource, SIZE size) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return nullptr;
    }
    std::optional<PixelImage> image = DecodePng(bytes, SizeofResource(nullptr, found));
    if (!image) {
        return nullptr;
    }
    if (image->width != size.cx || image->height != size.cy) {
        image = Resized(*image, size.cx, size.cy);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap != nullptr) {
        // Rows of 32-bit pixels need no padding, so the whole buffer goes over in one copy. It
        // must hold exactly size.cx * size.cy pixels, top row first.
        std::memcpy(pixels, image->bgra.data(), image->bgra.size());
    }
    return bitmap;
}

}  // namespace

CardArt::~CardArt() {
    Clear();
}

void CardArt::Clear() {
    for (HBITMAP& picture : pictures_) {
        if (picture != nullptr) {
            DeleteObject(picture);
            picture = nullptr;
        }
    }
}

void CardArt::Load(UINT dpi) {
    if (dpi == dpi_) {
        return;
    }
    Clear();
    // Set before decoding, so a picture that fails is not tried again until the density changes.
    dpi_ = dpi;
    const std::size_t scale = ScaleFor(dpi);
    for (int i = 0; i < kStockCount; ++i) {
        if (const std::optional<int> index = ArtIndex(static_cast<Stock>(i))) {
            pictures_[static_cast<std::size_t>(i)] =
                Decode(art::ResourceId(scale, *index), CardSize(dpi));
        }
    }
}

// The handle stays owned here: callers must not delete it or keep it across a Load for another
// density.
HBITMAP CardArt::Picture(Stock look) const {
    return pictures_[static_cast<std::size_t>(look)];
}

void DrawPicture(HDC target, HBITMAP picture, int x, int y) {
    BITMAP bits{};
    if (picture == nullptr || GetObjectW(picture, sizeof bits, &bits) == 0) {
        return;
    }
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(source, picture);
    // The constant alpha of 255 leaves the blending to each pixel's own alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(target, x, y, bits.bmWidth, bits.bmHeight, source, 0, 0, bits.bmWidth,
                  bits.bmHeight, blend);
    // The bitmap must leave the DC before Clear can delete it.
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace porukamin::win
