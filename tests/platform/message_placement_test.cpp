/*
 * Checks where a message box is put relative to the game window, its cards and the screen. Each
 * row gives a room, a box size and the expected corner, worked out by hand from the window's
 * measures. The test compares the corner, then checks two general rules: the box lies wholly on
 * the screen, and it leaves the cards uncovered where there is space for that. The rows show the
 * order of preference: over the panels, below the window, above it, and last the lowest position
 * on the screen.
 */
#include "platform/message_placement.h"

#include <QTest>

using porukamin::MessageBoxCorner;
using porukamin::MessageRoom;

// QTest stores column values in a QVariant, which needs the type declared; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(MessageRoom)

namespace {

// The game window framed at the middle of a 1280 x 1024 screen, as openbox
// frames it: its card row 54 pixels below the frame's top, 163 pixels of
// panels between the cards and the frame's bottom.
constexpr QRect kScreen(0, 0, 1280, 1024);
constexpr QSize kWindow(419, 306);
constexpr QSize kCards(402, 89);
constexpr int kCardsDown = 54;

MessageRoom RoomAt(QPoint window_corner, QRect screen = kScreen) {
    const QRect window(window_corner, kWindow);
    const QRect cards(window.topLeft() + QPoint(9, kCardsDown), kCards);
    return {screen, window, cards};
}

}  // namespace

class MessagePlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void boxStandsClearOfTheCardsAndOnTheScreen_data() {
        QTest::addColumn<MessageRoom>("room");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QPoint>("corner");

        // Below the cards (ending at 479), centred in the panels' 163 rows.
        QTest::newRow("fits over the panels")
            << RoomAt({432, 337}) << QSize(182, 105) << QPoint(550, 509);
        // The panels have 306 - 54 - 89 = 163 rows, so this box starts on the first row below the
        // cards. One row more, as in the next case, no longer fits.
        QTest::newRow("exactly as tall as the panels")
            << RoomAt({432, 337}) << QSize(182, 163) << QPoint(550, 480);
        QTest::newRow("taller than the panels: just below the window")
            << RoomAt({432, 337}) << QSize(300, 164) << QPoint(491, 643);
        // Half the difference in width is rounded toward zero: (419 - 600) / 2 gives -90, and 432
        // - 90 = 342.
        QTest::newRow("wider than the window, still centred across it")
            << RoomAt({432, 337}) << QSize(600, 105) << QPoint(342, 509);

        // The window low on the screen.
        QTest::newRow("window low, the box still fits over its panels")
            << RoomAt({432, 700}) << QSize(182, 105) << QPoint(550, 872);
        // The window ends at row 1005, leaving 18 rows below it, so the box ends just above the
        // window: 700 - 200 = 500.
        QTest::newRow("window low, no room below it: above the window")
            << RoomAt({432, 700}) << QSize(182, 200) << QPoint(550, 500);
        QTest::newRow("panels partly off the screen: above the window")
            << RoomAt({432, 900}) << QSize(182, 105) << QPoint(550, 795);
        QTest::newRow("window high and the box tall: below the window")
            << RoomAt({432, 0}) << QSize(182, 400) << QPoint(550, 306);

        // Across, the box is moved onto the screen.
        QTest::newRow("window off the left edge")
            << RoomAt({-300, 337}) << QSize(182, 105) << QPoint(0, 509);
        // Centring gives 1100 + 118 = 1218, which is pulled back to 1280 - 182 = 1098.
        QTest::newRow("window off the right edge")
            << RoomAt({1100, 337}) << QSize(182, 105) << QPoint(1098, 509);
        QTest::newRow("a second screen to the right of the first")
            << RoomAt({1500, 100}, QRect(1280, 0, 1024, 768)) << QSize(182, 105)
            << QPoint(1618, 272);
        QTest::newRow("a screen area below a top panel")
            << RoomAt({432, 40}, QRect(0, 30, 1280, 994)) << QSize(182, 600) << QPoint(550, 346);

        // A dense screen at scale 2 has half the logical pixels.
        QTest::newRow("scale 2: over the panels")
            << RoomAt({110, 100}, QRect(0, 0, 640, 512)) << QSize(182, 150) << QPoint(228, 249);
        QTest::newRow("scale 2: only above the window")
            << RoomAt({110, 200}, QRect(0, 0, 640, 512)) << QSize(182, 180) << QPoint(228, 20);
        // The panels offer 163 rows, the space below the window 106 and above it 100, all short of
        // 180. The box then ends on the screen's last row: 512 - 180 = 332.
        QTest::newRow("scale 2: nowhere clear, kept on the screen as low as it goes")
            << RoomAt({110, 100}, QRect(0, 0, 640, 512)) << QSize(182, 180) << QPoint(228, 332);
    }

    void boxStandsClearOfTheCardsAndOnTheScreen() {
        QFETCH(MessageRoom, room);
        QFETCH(QSize, box);
        QFETCH(QPoint, corner);
        const QRect placed(MessageBoxCorner(box, room), box);
        QCOMPARE(placed.topLeft(), corner);
        QVERIFY2(room.screen.contains(placed), "the box sticks out of the screen");
        // QRect::bottom() is the last row inside the rectangle, so the difference of two bottoms
        // is the exact number of rows between them, such as 642 - 479 = 163.
        const bool somewhere_clear =
            box.height() <= room.window.bottom() - room.keep_clear.bottom() ||
            box.height() <= room.screen.bottom() - room.window.bottom() ||
            box.height() <= room.window.top() - room.screen.top();
        // The panel rows are counted even where they lie off the screen, so the rule is applied
        // only when the whole window is on it.
        if (somewhere_clear && room.screen.contains(room.window)) {
            QVERIFY2(!placed.intersects(room.keep_clear), "the box covers the cards");
        }
    }
};

QTEST_MAIN(MessagePlacementTest)
#include "message_placement_test.moc"
