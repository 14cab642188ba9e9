// Where a message box stands, for any numbers a page may hand: nothing
// overflows (the sanitizers watch), and a box that fits the screen stands
// on it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shared/message_placement.h"

namespace {

using porukamin::Rect;

// Mostly numbers of a screen's size, sometimes any int at all.
int Coordinate(FuzzedDataProvider& bytes) {
    return bytes.ConsumeBool() ? bytes.ConsumeIntegralInRange(-4000, 4000)
                               : bytes.ConsumeIntegral<int>();
}

Rect AnyRect(FuzzedDataProvider& bytes) {
    return {Coordinate(bytes), Coordinate(bytes), Coordinate(bytes), Coordinate(bytes)};
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace porukamin;
    FuzzedDataProvider bytes(data, size);
    const Size frame{Coordinate(bytes), Coordinate(bytes)};
    const MessageRoom room{AnyRect(bytes), AnyRect(bytes), AnyRect(bytes), AnyRect(bytes),
                           AnyRect(bytes)};
    const Point corner = MessageBoxCorner(frame, room);
    const Rect box{corner.x, corner.y, frame.width, frame.height};
    static_cast<void>(LeavesInSight(box, room));

    const Rect screen = Bounded(room.screen);
    const Size bounded = Bounded(frame);
    if (bounded.width >= 0 && bounded.width <= screen.width) {
        Require(corner.x >= screen.left && corner.x + bounded.width <= screen.right());
    }
    if (bounded.height >= 0 && bounded.height <= screen.height) {
        Require(corner.y >= screen.top && corner.y + bounded.height <= screen.bottom());
    }
    return 0;
}
