#pragma once

// The card pictures, drawn from the SVG art at build time for each scale
// Windows offers and kept as PNG resources of the program. For a density the
// program loads the smallest rendering at least as large as the card is
// there, and scales it down where it is larger; at the offered scales it is
// used as it was drawn.

#include <windows.h>

#include <array>

#include "game/looks.h"
#include "shared/layout.h"
#include "windows/dpi_scale.h"

namespace porukamin::win {

// The thickness of a place's sunken frame at a density, in device pixels.
constexpr int PlaceFrame(UINT dpi) {
    return ScaledPixels(layout::kPlaceFrame, dpi);
}

// The size of a card picture at a density, in device pixels: what the frame
// leaves of the place, so that the picture fills it exactly at every scale
// (the place and the frame are each rounded once; the picture takes the rest).
constexpr SIZE CardSize(UINT dpi) {
    const layout::TwipsRect place = layout::PlaceRect(Place::Target);
    return {ScaledTwips(place.width, dpi) - 2 * PlaceFrame(dpi),
            ScaledTwips(place.height, dpi) - 2 * PlaceFrame(dpi)};
}

class CardArt {
  public:
    CardArt() = default;
    ~CardArt();
    CardArt(const CardArt&) = delete;
    CardArt& operator=(const CardArt&) = delete;

    // Loads every picture for the density, dropping those of another one.
    void Load(UINT dpi);

    // The picture of a look (premultiplied 32-bit), or none for the empty
    // looks and for a picture that could not be loaded.
    HBITMAP Picture(Stock look) const;

  private:
    void Clear();

    std::array<HBITMAP, kStockCount> pictures_{};
    UINT dpi_ = 0;
};

// Draws a premultiplied picture with its top-left corner at (x, y).
void DrawPicture(HDC target, HBITMAP picture, int x, int y);

}  // namespace porukamin::win
