#pragma once

// The one scaler of the Windows program: the layout's 96-DPI pixels and
// twips as device pixels at a density, each figure rounded once to the
// nearest, half away from zero (as MulDiv rounds).

#include <windows.h>

#include "shared/layout.h"

namespace porukamin::win {

constexpr int ScaledFraction(int value, int dpi, int per) {
    const int scaled = (value < 0 ? -value : value) * dpi;
    const int rounded = (scaled + per / 2) / per;
    return value < 0 ? -rounded : rounded;
}

// Pixels at 96 DPI.
constexpr int ScaledPixels(int pixels, UINT dpi) {
    return ScaledFraction(pixels, static_cast<int>(dpi), 96);
}

constexpr int ScaledTwips(int twips, UINT dpi) {
    return ScaledFraction(twips, static_cast<int>(dpi), 96 * layout::kTwipsPerPixel);
}

static_assert(ScaledPixels(3, 144) == 5 && ScaledPixels(-3, 144) == -5);
static_assert(ScaledTwips(1440, 120) == 120 && ScaledTwips(7, 96) == 0);

}  // namespace porukamin::win
