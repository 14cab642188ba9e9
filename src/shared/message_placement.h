#pragma once

// Where a message box stands on the screen: beside the part of its window
// that the player must keep seeing, never over it.

#include "shared/geometry.h"

namespace porukamin {

// The room a message box has, all in the screen's logical pixels.
struct MessageRoom {
    Rect screen;      // the screen's area for windows
    Rect window;      // the box's owner window, with its frame
    Rect keep_clear;  // the part of the window the box must not cover
};

// The top-left corner of a box's outer frame of the given size. The box is
// centred across the window, and stands, in this order of choice where it
// fits wholly on the screen: over the window below the part to keep clear,
// centred in that room; just below the window; just above the window (so
// that the window's title bar and menu bar stay in sight too). Where none
// fits, it is kept on the screen as far down as it goes. Across, it is
// shifted onto the screen where it would stick out.
Point MessageBoxCorner(Size frame, const MessageRoom& room);

}  // namespace porukamin
