#include "shared/window_placement.h"

#include <gtest/gtest.h>

namespace porukamin {
namespace {

constexpr double kAt96Dpi = 1.0 / 15;   // pixels per twip
constexpr double kAt192Dpi = 2.0 / 15;  // twice as many

struct Case {
    const char* name;
    double frame_width;
    double frame_height;
    double screen_width;
    double screen_height;
    double pixels_per_twip;
    double left;
    double top;
};

// 200 twips are 13⅓ pixels at 96 dpi and 26⅔ at 192 dpi: the window rises
// by the same length on the screen at either density.
const Case kCases[] = {
    {"an even frame on an even screen", 424, 318, 1280, 1024, kAt96Dpi, 428, 353 - 40.0 / 3},
    {"an odd frame keeps its half pixels", 423, 317, 1280, 1024, kAt96Dpi, 428.5, 353.5 - 40.0 / 3},
    {"twice the density raises twice as many pixels", 846, 634, 2560, 2048, kAt192Dpi, 857,
     707 - 80.0 / 3},
    {"a screen smaller than the window gives a negative corner", 424, 318, 320, 240, kAt96Dpi, -52,
     -39 - 40.0 / 3},
};

TEST(WindowPlacement, CentresTheFrameAcrossAndRaisesIt200TwipsAboveTheMiddle) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const PlacedCorner corner = PlacedTopLeft(c.frame_width, c.frame_height, c.screen_width,
                                                  c.screen_height, c.pixels_per_twip);
        EXPECT_DOUBLE_EQ(corner.left, c.left);
        EXPECT_DOUBLE_EQ(corner.top, c.top);
    }
}

}  // namespace
}  // namespace porukamin
