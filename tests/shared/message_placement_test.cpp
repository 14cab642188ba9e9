/*
 * Checks where a message box is put, given the screen, the game window and a card row to keep
 * uncovered. Each case pairs a room and a box size with an expected corner, and one parameterised
 * body compares that corner with the answer of MessageBoxCorner. The body also tests two general
 * rules, that the box lies on the screen and that it leaves the cards clear where it can, so a new
 * case with a badly chosen corner fails too.
 */
#include "shared/message_placement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace porukamin {
namespace {

// The game window framed at the middle of a 1280 x 1024 screen, as openbox
// frames it: its card row 54 pixels below the frame's top, 163 pixels of
// panels between the cards and the frame's bottom.
constexpr Rect kScreen{0, 0, 1280, 1024};
constexpr Size kWindow{419, 306};
constexpr Size kCards{402, 89};
// The heights belong together: 306 - 54 - 89 leaves the 163 pixels of panels that the cases are
// built around.
constexpr int kCardsDown = 54;

// The card row moves with the window: a corner at y 337 puts the cards at 391 to 480 and the
// panels at 480 to 643.
MessageRoom RoomAt(Point window_corner, Rect screen = kScreen) {
    const Rect window{window_corner.x, window_corner.y, kWindow.width, kWindow.height};
    const Rect cards{window.left + 9, window.top + kCardsDown, kCards.width, kCards.height};
    return {screen, window, cards};
}

struct Case {
    std::string name;
    MessageRoom room;
    Size box;
    Point corner;
};

class MessagePlacement : public testing::TestWithParam<Case> {};

TEST_P(MessagePlacement, BoxStandsClearOfTheCardsAndOnTheScreen) {
    const Case& c = GetParam();
    const Point corner = MessageBoxCorner(c.box, c.room);
    EXPECT_EQ(corner, c.corner);
    const Rect placed{corner.x, corner.y, c.box.width, c.box.height};
    const MessageRoom& room = c.room;
    EXPECT_TRUE(room.screen.Contains(placed)) << "the box sticks out of the screen";
    const bool somewhere_clear = c.box.height <= room.window.bottom() - room.keep_clear.bottom() ||
                                 c.box.height <= room.screen.bottom() - room.window.bottom() ||
                                 c.box.height <= room.window.top - room.screen.top;
    // A window partly off the screen is exempt, because the room counted above may then lie
    // outside it: at y 900 the panels run from 1043 to 1206 on a screen 1024 high.
    if (somewhere_clear && room.screen.Contains(room.window)) {
        EXPECT_FALSE(placed.Intersects(room.keep_clear)) << "the box covers the cards";
    }
}

// With the window at (432, 337), a 182 x 105 box gets x = 432 + (419 - 182) / 2 = 550 and y = 480
// + (163 - 105) / 2 = 509. The 600 wide box gets 432 + (-181) / 2 = 342, since integer division
// rounds towards zero.
INSTANTIATE_TEST_SUITE_P(
    Rooms, MessagePlacement,
    testing::Values(
        Case{"fits over the panels", RoomAt({432, 337}), Size{182, 105}, Point{550, 509}},
        Case{"exactly as tall as the panels", RoomAt({432, 337}), Size{182, 163}, Point{550, 480}},
        Case{"taller than the panels: just below the window", RoomAt({432, 337}), Size{300, 164},
             Point{491, 643}},
        Case{"wider than the window, still centred across it", RoomAt({432, 337}), Size{600, 105},
             Point{342, 509}},
        Case{"window low, the box still fits over its panels", RoomAt({432, 700}), Size{182, 105},
             Point{550, 872}},
        Case{"window low, no room below it: above the window", RoomAt({432, 700}), Size{182, 200},
             Point{550, 500}},
        Case{"panels partly off the screen: above the window", RoomAt({432, 900}), Size{182, 105},
             Point{550, 795}},
        Case{"window high and the box tall: below the window", RoomAt({432, 0}), Size{182, 400},
             Point{550, 306}},
        Case{"window off the left edge", RoomAt({-300, 337}), Size{182, 105}, Point{0, 509}},
        Case{"window off the right edge", RoomAt({1100, 337}), Size{182, 105}, Point{1098, 509}},
        Case{"a second screen to the right of the first",
             RoomAt({1500, 100}, Rect{1280, 0, 1024, 768}), Size{182, 105}, Point{1618, 272}},
        Case{"a screen area below a top panel", RoomAt({432, 40}, Rect{0, 30, 1280, 994}),
             Size{182, 600}, Point{550, 346}},
        Case{"scale 2: over the panels", RoomAt({110, 100}, Rect{0, 0, 640, 512}), Size{182, 150},
             Point{228, 249}},
        Case{"scale 2: only above the window", RoomAt({110, 200}, Rect{0, 0, 640, 512}),
             Size{182, 180}, Point{228, 20}},
        Case{"scale 2: nowhere clear, kept on the screen as low as it goes",
             RoomAt({110, 100}, Rect{0, 0, 640, 512}), Size{182, 180}, Point{228, 332}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        // GoogleTest refuses spaces and punctuation in a parameter name, so they become
        // underscores. Two case names that differ only in such characters would collide.
        for (const char c : info.param.name) {
            name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

}  // namespace
}  // namespace porukamin
