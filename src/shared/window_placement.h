#pragma once

// Where the game window stands when it starts: centred across the screen
// and 200 twips above its middle, by its whole outer frame. Every front end
// places its window by this rule.

namespace porukamin {

struct PlacedCorner {
    double left;
    double top;
};

// The top-left corner of the outer frame, in the same pixels as the sizes
// given; pixels_per_twip is 1/15 at 96 dots per inch. Fractions of a pixel
// are kept, and a screen smaller than the window gives a negative corner,
// which is used as it is.
PlacedCorner PlacedTopLeft(double frame_width, double frame_height, double screen_width,
                           double screen_height, double pixels_per_twip);

}  // namespace porukamin
