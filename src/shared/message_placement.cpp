#include "shared/message_placement.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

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

std::array<Rect, 3> KeptInSight(const MessageRoom& room) {
    return {room.cards, room.target, room.prompt};
}

struct Span {
    int low;
    int high;
    int length() const { return high - low; }
};

// The stretches of [low, high) that no part to keep clear takes, in the rows
// [top, bottom).
std::vector<Span> FreeSpans(int low, int high, int top, int bottom, const MessageRoom& room) {
    std::vector<Span> taken;
    for (const Rect& part : KeptInSight(room)) {
        if (!part.Empty() && part.top < bottom && top < part.bottom()) {
            taken.push_back({part.left, part.right()});
        }
    }
    std::sort(taken.begin(), taken.end(),
              [](const Span& a, const Span& b) { return a.low < b.low; });
    std::vector<Span> free;
    int from = low;
    for (const Span& t : taken) {
        if (t.low > from) {
            free.push_back({from, std::min(t.low, high)});
        }
        from = std::max(from, t.high);
    }
    if (from < high) {
        free.push_back({from, high});
    }
    return free;
}

// Where across the window a box of the given width stands clear of every
// part in the rows [top, bottom): the centred place where it is clear,
// otherwise the middle of the widest gap that holds it, inside the window and
// on the screen. The rows are the whole room the box may take, not those it
// takes: boxes of other heights then stand in the same spot.
std::optional<int> ClearLeft(int width, int top, int bottom, int centred_left,
                             const MessageRoom& room) {
    if (LeavesInSight({centred_left, top, width, bottom - top}, room)) {
        return centred_left;
    }
    const int low = std::max(room.window.left, room.screen.left);
    const int high = std::min(room.window.right(), room.screen.right());
    std::optional<Span> widest;
    for (const Span& gap : FreeSpans(low, high, top, bottom, room)) {
        if (gap.length() >= width && (!widest || gap.length() > widest->length())) {
            widest = gap;
        }
    }
    if (!widest) {
        return std::nullopt;
    }
    return widest->low + (widest->length() - width) / 2;
}

}  // namespace

MessageRoom Bounded(const MessageRoom& room) {
    return {Bounded(room.screen), Bounded(room.window), Bounded(room.cards), Bounded(room.target),
            Bounded(room.prompt)};
}

bool LeavesInSight(const Rect& given_box, const MessageRoom& given_room) {
    const Rect box = Bounded(given_box);
    const std::array<Rect, 3> parts = KeptInSight(Bounded(given_room));
    return std::none_of(parts.begin(), parts.end(),
                        [&box](const Rect& part) { return box.Intersects(part); });
}

Point MessageBoxCorner(Size given_frame, const MessageRoom& given_room) {
    const Size frame = Bounded(given_frame);
    const MessageRoom room = Bounded(given_room);
    const Rect& screen = room.screen;
    const int centred_left = room.window.left + (room.window.width - frame.width) / 2;
    const int left = Clamped(centred_left, frame.width, screen.left, screen.right());

    const int below_cards = room.cards.bottom();
    const int below_window = room.window.bottom();
    const int room_below_cards = below_window - below_cards;
    if (room_below_cards >= frame.height) {
        const int top = below_cards + (room_below_cards - frame.height) / 2;
        if (FitsDown(top, frame.height, screen)) {
            if (const std::optional<int> clear_left =
                    ClearLeft(frame.width, below_cards, below_window, left, room)) {
                return {*clear_left, top};
            }
        }
    }
    for (const int top : {below_window, room.window.top - frame.height}) {
        if (FitsDown(top, frame.height, screen) &&
            LeavesInSight({left, top, frame.width, frame.height}, room)) {
            return {left, top};
        }
    }
    return {left, Clamped(below_window, frame.height, screen.top, screen.bottom())};
}

}  // namespace porukamin
