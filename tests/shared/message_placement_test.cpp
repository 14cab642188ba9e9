#include "shared/message_placement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <ostream>
#include <string>

#include "game/looks.h"
#include "shared/layout.h"

namespace porukamin {
namespace {

// The game window framed at the middle of a 1280 x 1024 screen, as openbox
// frames it: the client area (the table below the menu bar) 1 pixel in from
// the frame's left and 38 pixels down, 163 pixels of panels between the card
// row and the frame's bottom. The parts to keep clear stand where the window's
// layout puts them.
constexpr Rect kScreen{0, 0, 1280, 1024};
constexpr Size kWindow{419, 306};
constexpr Point kClientOffset{1, 38};

Rect OnScreen(const Rect& window, layout::TwipsRect part) {
    const Rect r = layout::ToPixels(part);
    return {window.left + kClientOffset.x + r.left, window.top + kClientOffset.y + r.top, r.width,
            r.height};
}

MessageRoom RoomAt(Point window_corner, Rect screen = kScreen) {
    const Rect window{window_corner.x, window_corner.y, kWindow.width, kWindow.height};
    const Rect first = OnScreen(window, layout::PlaceRect(Place::Table1));
    const Rect last = OnScreen(window, layout::PlaceRect(Place::Table5));
    const Rect cards{first.left, first.top, last.right() - first.left, first.height};
    return {screen, window, cards, OnScreen(window, layout::PlaceRect(Place::Target)),
            OnScreen(window, layout::kPrompt)};
}

// A window that has only a card row to keep clear.
MessageRoom CardsOnlyAt(Point window_corner) {
    MessageRoom room = RoomAt(window_corner);
    room.target = {};
    room.prompt = {};
    return room;
}

struct Case {
    std::string name;
    MessageRoom room;
    Size box;
    Point corner;
    bool nowhere_clear = false;
};

// The case's name only, in the test's listing.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class MessagePlacement : public testing::TestWithParam<Case> {};

TEST_P(MessagePlacement, BoxStandsClearOfCardsTargetAndPromptAndOnTheScreen) {
    const Case& c = GetParam();
    const Point corner = MessageBoxCorner(c.box, c.room);
    EXPECT_EQ(corner, c.corner);
    const Rect placed{corner.x, corner.y, c.box.width, c.box.height};
    const MessageRoom& room = c.room;
    EXPECT_TRUE(room.screen.Contains(placed)) << "the box sticks out of the screen";
    if (!c.nowhere_clear) {
        EXPECT_FALSE(placed.Intersects(room.cards)) << "the box covers the cards";
        EXPECT_FALSE(placed.Intersects(room.target)) << "the box covers the target";
        EXPECT_FALSE(placed.Intersects(room.prompt)) << "the box covers the prompt";
    }
}

// The window at (432, 337): its card row ends at y 480, the prompt takes
// x 457-610 and y 503-520, the target x 497-561 and y 527-616, the frame
// ends at x 851 and y 643.
INSTANTIATE_TEST_SUITE_P(
    Rooms, MessagePlacement,
    testing::Values(
        Case{"over the panels, in the gap right of the prompt", RoomAt({432, 337}), Size{182, 105},
             Point{639, 509}},
        Case{"exactly as tall as the panels", RoomAt({432, 337}), Size{182, 163}, Point{639, 480}},
        Case{"only a card row to keep clear: centred across the window", CardsOnlyAt({432, 337}),
             Size{182, 105}, Point{550, 509}},
        Case{"taller than the panels: just below the window", RoomAt({432, 337}), Size{300, 164},
             Point{491, 643}},
        Case{"wider than the gap beside the prompt: just below the window", RoomAt({432, 337}),
             Size{242, 105}, Point{520, 643}},
        Case{"as wide as the gap beside the prompt: over the panels", RoomAt({432, 337}),
             Size{241, 105}, Point{610, 509}},
        Case{"wider than the window: just below it, centred across it", RoomAt({432, 337}),
             Size{600, 105}, Point{342, 643}},
        Case{"window low, the box still fits over its panels", RoomAt({432, 700}), Size{182, 105},
             Point{639, 872}},
        Case{"window low, no room below it: above the window", RoomAt({432, 700}), Size{182, 200},
             Point{550, 500}},
        Case{"panels partly off the screen: above the window", RoomAt({432, 900}), Size{182, 105},
             Point{550, 795}},
        Case{"window high and the box tall: below the window", RoomAt({432, 0}), Size{182, 400},
             Point{550, 306}},
        Case{"window off the left edge, the box on the screen clear of the prompt",
             RoomAt({-300, 337}), Size{182, 105}, Point{0, 509}},
        Case{"window off the right edge, no gap on the screen: below the window",
             RoomAt({1100, 337}), Size{182, 105}, Point{1098, 643}},
        Case{"a second screen to the right of the first",
             RoomAt({1500, 100}, Rect{1280, 0, 1024, 768}), Size{182, 105}, Point{1707, 272}},
        Case{"a screen area below a top panel", RoomAt({432, 40}, Rect{0, 30, 1280, 994}),
             Size{182, 600}, Point{550, 346}},
        Case{"scale 2: over the panels", RoomAt({110, 100}, Rect{0, 0, 640, 512}), Size{182, 150},
             Point{317, 249}},
        Case{"scale 2: only above the window", RoomAt({110, 200}, Rect{0, 0, 640, 512}),
             Size{182, 180}, Point{228, 20}},
        Case{"scale 2: nowhere clear, kept on the screen as low as it goes",
             RoomAt({110, 100}, Rect{0, 0, 640, 512}), Size{182, 180}, Point{228, 332}, true}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char c : info.param.name) {
            name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

// A page may hand the placement any numbers; those beyond any screen are
// taken as the farthest pixel, and nothing overflows (the sanitizers
// watch the sums).
TEST(MessagePlacement, TakesNumbersBeyondAnyScreen) {
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    const Rect huge{kLow, kLow, kHigh, kHigh};
    const MessageRoom far{huge, {kHigh, kHigh, kHigh, kHigh}, huge, {kLow, 0, kLow, 5}, huge};
    const Point corner = MessageBoxCorner({kLow, kHigh}, far);
    EXPECT_EQ(corner, MessageBoxCorner(Bounded(Size{kLow, kHigh}), Bounded(far)));
    EXPECT_GE(corner.x, -kFarthestPixel);
    EXPECT_LE(corner.y, kFarthestPixel);
    EXPECT_FALSE(LeavesInSight(huge, far));

    // Real numbers are their own bounds.
    const MessageRoom room = RoomAt({430, 359});
    EXPECT_EQ(MessageBoxCorner({200, 120}, room), MessageBoxCorner({200, 120}, Bounded(room)));
}

// The boxes of a play have one width (their title's) and the heights of
// their texts: a taller box's rows meet the prompt, a shorter one's pass
// below it. Each stands clear, and all share their place across and the
// room's middle row.
TEST(MessagePlacement, BoxesOfOneWidthStandInOneSpotWhateverTheirHeights) {
    struct Play {
        const char* name;
        MessageRoom room;
        int width;
    };
    for (const Play& play : {Play{"scale 1", RoomAt({432, 337}), 182},
                             Play{"scale 2", RoomAt({110, 100}, Rect{0, 0, 640, 512}), 212}}) {
        SCOPED_TRACE(play.name);
        const Rect& cards = play.room.cards;
        const int middle_row = (cards.bottom() + play.room.window.bottom()) / 2;
        const Point first = MessageBoxCorner({play.width, 60}, play.room);
        for (const int height : {60, 70, 81, 94, 105, 150}) {
            SCOPED_TRACE(height);
            const Point corner = MessageBoxCorner({play.width, height}, play.room);
            const Rect box{corner.x, corner.y, play.width, height};
            EXPECT_TRUE(LeavesInSight(box, play.room));
            EXPECT_EQ(corner.x, first.x);
            EXPECT_TRUE(box.top <= middle_row && middle_row < box.bottom());
        }
    }
}

TEST(Rect, AnEmptyRectangleMeetsNone) {
    const Rect box{0, 0, 100, 100};
    EXPECT_FALSE(box.Intersects(Rect{50, 50, 0, 0}));
    EXPECT_FALSE((Rect{50, 50, 0, 10}).Intersects(box));
    EXPECT_TRUE(box.Intersects(Rect{99, 99, 1, 1}));
    EXPECT_FALSE(box.Intersects(Rect{100, 0, 1, 1}));
}

}  // namespace
}  // namespace porukamin
