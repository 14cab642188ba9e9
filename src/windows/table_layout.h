#pragma once

// The game window's size and where its parts stand, in device pixels at the
// window's density: the layout's twips and 96-DPI pixels scaled (dpi_scale.h).

#include <windows.h>

#include <optional>

#include "shared/layout.h"
#include "windows/dpi_scale.h"

namespace porukamin::win {

// The game window's frame: a title bar with the close and minimise boxes,
// no sizing border.
inline constexpr DWORD kGameWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
inline constexpr DWORD kGameWindowExStyle = 0;

class TableScale {
  public:
    explicit TableScale(UINT dpi = 96) : dpi_(dpi == 0 ? 96 : dpi) {}

    UINT Dpi() const { return dpi_; }
    // Pixels at 96 DPI.
    int Px(int pixels) const { return ScaledPixels(pixels, dpi_); }
    RECT FromTwips(const layout::TwipsRect& r) const;
    // The client area.
    RECT Client() const;
    // Table place 0..5 (by Place).
    RECT Place(int index) const;
    // The focus ring around table place 1..5, on the green beside its frame.
    RECT Ring(int position) const;

  private:
    UINT dpi_;
};

// Where a label stands, by its control id (ids::kGuessPrompt ...).
layout::TwipsRect LabelRect(int id);

// The game window's outer size for its client area at a density.
SIZE OuterSize(const TableScale& scale);

// Where a window of outer size goes: centred across the screen, 200 twips
// above its middle.
RECT PlacedFrame(const TableScale& scale, SIZE outer);

// Sizes the window for its client area (making up for a menu bar that takes
// two lines where the calculation gave it one) and places it (PlacedFrame);
// a window made there at that size is left as it is.
void PlaceOnScreen(HWND window, const TableScale& scale);

}  // namespace porukamin::win
