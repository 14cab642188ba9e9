/*
 * Turns the layout's twips into device pixels and works out how large the game window must be and
 * where it goes. TableScale does the scaling for one density; OuterSize adds the frame to the
 * client area, PlacedFrame finds the position for that size, and PlaceOnScreen applies both to a
 * live window, correcting the size by what it measures there.
 */
#include "windows/table_layout.h"

#include <cmath>
#include <cstddef>

#include "shared/window_placement.h"
#include "windows/control_ids.h"

namespace porukamin::win {

RECT TableScale::FromTwips(const layout::TwipsRect& r) const {
    const auto scale = [this](int twips) { return ScaledTwips(twips, dpi_); };
    // Width and height are scaled by themselves and added to the corner, so equal sizes in twips
    // stay equal in pixels wherever rounding puts the corner.
    const int x = scale(r.left);
    const int y = scale(r.top);
    return {x, y, x + scale(r.width), y + scale(r.height)};
}

RECT TableScale::Client() const {
    return FromTwips({0, 0, layout::kClientWidthTwips, layout::kClientHeightTwips});
}

RECT TableScale::Place(int index) const {
    return FromTwips(layout::kPlaces[static_cast<std::size_t>(index)]);
}

RECT TableScale::Ring(int position) const {
    RECT r = Place(position);
    const int out = Px(layout::kRingGap + layout::kRingWidth);
    InflateRect(&r, out, out);
    return r;
}

layout::TwipsRect LabelRect(int id) {
    switch (id) {
        case ids::kGuessPrompt:
            return layout::kPrompt;
        case ids::kHitsCaption:
            return layout::kHitsCaption;
        case ids::kPlaysCaption:
            return layout::kPlaysCaption;
        case ids::kHitsCounter:
            return layout::kHitsCounter;
        default:
            return layout::kPlaysCounter;
    }
}

SIZE OuterSize(const TableScale& scale) {
    RECT frame = scale.Client();
    AdjustWindowRectExForDpi(&frame, kGameWindowStyle, TRUE, kGameWindowExStyle, scale.Dpi());
    return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT PlacedFrame(const TableScale& scale, SIZE outer) {
    // The last argument is pixels per twip: 1 / kTwipsPerPixel at 96 DPI, twice that at 192.
    const PlacedCorner corner =
        PlacedTopLeft(outer.cx, outer.cy, GetSystemMetrics(SM_CXSCREEN),
                      GetSystemMetrics(SM_CYSCREEN), scale.Dpi() / (96.0 * layout::kTwipsPerPixel));
    const int left = static_cast<int>(std::lround(corner.left));
    const int top = static_cast<int>(std::lround(corner.top));
    return {left, top, left + outer.cx, top + outer.cy};
}

void PlaceOnScreen(HWND window, const TableScale& scale) {
    SIZE outer = OuterSize(scale);
    RECT frame{};
    GetWindowRect(window, &frame);
    // Sized first and moved later: how many lines the menu bar takes can be measured once the
    // window has its real width.
    if (frame.right - frame.left != outer.cx || frame.bottom - frame.top != outer.cy) {
        SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(window, &frame);
    }
    const RECT wanted = scale.Client();
    RECT client{};
    GetClientRect(window, &client);
    // If the menu wraps and leaves the client 20 pixels too short, outer.cy grows by 20; where the
    // client already fits, nothing is added.
    outer.cx += wanted.right - client.right;
    outer.cy += wanted.bottom - client.bottom;
    const RECT placed = PlacedFrame(scale, outer);
    if (!EqualRect(&placed, &frame)) {
        SetWindowPos(window, nullptr, placed.left, placed.top, outer.cx, outer.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace porukamin::win
