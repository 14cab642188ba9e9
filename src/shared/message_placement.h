#pragma once

// Where a message box stands on the screen: beside the parts of its window
// that the player must keep seeing, never over them.

#include "shared/geometry.h"

namespace porukamin {

// The room a message box has, all in the screen's logical pixels. A part to
// keep clear may be empty (a window that has no such part).
struct MessageRoom {
    Rect screen;  // the screen's area for windows
    Rect window;  // the box's owner window, with its frame
    Rect cards;   // the card row, across the window's upper part
    Rect target;  // the target place, below the card row
    Rect prompt;  // the prompt beside the target
};

// The top-left corner of a box's outer frame of the given size. The box
// never covers the card row, the target or the prompt where it has room
// elsewhere. It stands, in this order of choice where it fits wholly on the
// screen: over the window below the card row, centred in that room, across
// the window where that leaves the target and the prompt in sight, otherwise
// in the middle of the widest gap beside them that holds it (the gap across
// the whole room below the card row, whatever rows the box takes, so that
// boxes of one width stand in one spot whatever their heights); just below the
// window; just above the window (so that the window's title bar and menu bar
// stay in sight too). Below and above, it is centred across the window. Where
// none fits, it is kept on the screen as far down as it goes. Across, it is
// shifted onto the screen where it would stick out. Any numbers are taken:
// each beyond kFarthestPixel as that bound.
Point MessageBoxCorner(Size frame, const MessageRoom& room);

// Whether a box at this place covers none of the parts to keep clear (with
// every number bounded as above).
bool LeavesInSight(const Rect& box, const MessageRoom& room);

// The room with every number bounded to kFarthestPixel.
MessageRoom Bounded(const MessageRoom& room);

}  // namespace porukamin
