/*
 * Halves the screen and the frame to centre one on the other, then lifts the top by 200 twips,
 * which is about 13.3 pixels at 1/15 pixel per twip.
 */
#include "shared/window_placement.h"

namespace porukamin {

namespace {

constexpr double kRaiseTwips = 200.0;

}  // namespace

PlacedCorner PlacedTopLeft(double frame_width, double frame_height, double screen_width,
                           double screen_height, double pixels_per_twip) {
    const double top = screen_height / 2 - frame_height / 2 - kRaiseTwips * pixels_per_twip;
    const double left = screen_width / 2 - frame_width / 2;
    return {left, top};
}

}  // namespace porukamin
