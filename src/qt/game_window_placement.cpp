/*
 * Computes the window's corner from two sizes alone.
 */
#include "qt/game_window_placement.h"

#include "qt/game_window_layout.h"

namespace porukamin {

namespace {

constexpr double kRaiseTwips = 200.0;

}  // namespace

QPointF PlacedTopLeft(QSizeF outer_frame, QSizeF screen) {
    const double raise = kRaiseTwips / layout::kTwipsPerPixel;
    // A 600 pixel screen and a 400 pixel frame give 300 - 200 - 13⅓ = 86⅔.
    const double top = screen.height() / 2 - outer_frame.height() / 2 - raise;
    const double left = screen.width() / 2 - outer_frame.width() / 2;
    return {left, top};
}

}  // namespace porukamin
