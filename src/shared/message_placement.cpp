/*
 * Picks a message box's corner by trying up to three tops in order and taking the first that fits
 * the screen's height; the left edge is worked out once and serves whichever top wins.
 */
#include "shared/message_placement.h"

#include <algorithm>
#include <array>
#include <optional>

namespace porukamin {

namespace {

// The nearest start of a span of the given length inside [low, high), when
// the span is longer than the room: low.
int Clamped(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

bool FitsDown(int top, int height, const Rect& screen) {
    return top >= screen.top && top + height <= screen.bottom();
}

}  // namespace

Point MessageBoxCorner(Size frame, const MessageRoom& room) {
    const Rect& screen = room.screen;
    const int centred_left = room.window.left + (room.window.width - frame.width) / 2;
    const int left = Clamped(centred_left, frame.width, screen.left, screen.right());

    const int below_clear = room.keep_clear.bottom();
    const int below_window = room.window.bottom();
    const int room_below_clear = below_window - below_clear;
    // With the clear part ending at 300, the window at 500 and a box 120 high, the room is 200 and
    // the first top is 300 + 40 = 340. A box higher than the room leaves this entry empty, and the
    // loop passes over it.
    const std::array<std::optional<int>, 3> tops{
        room_below_clear >= frame.height
            ? std::optional<int>(below_clear + (room_below_clear - frame.height) / 2)
            : std::nullopt,
        below_window,
        room.window.top - frame.height,
    };
    for (const std::optional<int>& top : tops) {
        if (top && FitsDown(*top, frame.height, screen)) {
            return {left, *top};
        }
    }
    return {left, Clamped(below_window, frame.height, screen.top, screen.bottom())};
}

}  // namespace porukamin
