// What the window shows, read back from its pixels.

#include <QImage>
#include <QTest>

#include "game/game.h"
#include "qt/game_icon.h"
#include "qt/svg_render.h"
#include "ui_fixture.h"

using ui_test::WindowUnderTest;

namespace {

// Two colours match when red, green and blue each differ by at most 2. Against (0, 128, 0), (2,
// 126, 0) passes and (3, 128, 0) fails. Alpha is not compared.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

QString Describe(const QColor& c) {
    return QStringLiteral("RGB(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The colour at a logical point of a grabbed image.
QColor At(const QImage& shot, QPoint logical) {
    // The tests give points in logical pixels while the image holds device pixels, so both
    // coordinates are scaled by the image's own ratio: at ratio 2 the point (48, 60) reads pixel
    // (96, 120).
    const qreal ratio = shot.devicePixelRatio();
    return shot.pixelColor(qRound(logical.x() * ratio), qRound(logical.y() * ratio));
}

}  // namespace

// One window serves the pixel tests, and the first slot grabs it while the table is still empty.
// Qt Test runs the slots in the order they are declared. The tests of the empty window read that
// stored image, not the live window, so the card clicked later cannot disturb them.
class FormLooksTest : public QObject {
    Q_OBJECT

  private:
    WindowUnderTest window_;
    QImage client_;

  private slots:
    void initTestCase() {
        QVERIFY(window_.ShowAndWait());
        client_ = window_.form->centralWidget()->grab().toImage();
        // At() relies on the ratio stored in the image, so it has to equal the window's before any
        // point is looked up.
        QCOMPARE(client_.devicePixelRatio(), window_.form->devicePixelRatioF());
    }

    void emptyWindow_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        const QColor green(0, 128, 0);
        const QColor salmon(255, 128, 128);
        const QColor black(0, 0, 0);
        const QColor pale_green(192, 255, 192);
        QTest::newRow("table ground") << QPoint(4, 4) << green;
        QTest::newRow("between two places") << QPoint(88, 60) << green;
        QTest::newRow("inside empty Pic1") << QPoint(48, 60) << green;
        QTest::newRow("inside empty Pic5") << QPoint(368, 60) << green;
        QTest::newRow("inside empty Pic0") << QPoint(96, 196) << salmon;
        QTest::newRow("Pic0 just inside its frame") << QPoint(66, 154) << salmon;
        QTest::newRow("salmon panel") << QPoint(30, 200) << salmon;
        QTest::newRow("hidden prompt's place") << QPoint(100, 134) << salmon;
        QTest::newRow("black panel") << QPoint(300, 236) << black;
        QTest::newRow("blank counter L1") << QPoint(348, 168) << black;
        QTest::newRow("black panel outline left") << QPoint(192, 180) << pale_green;
        QTest::newRow("black panel outline bottom") << QPoint(300, 248) << pale_green;
        QTest::newRow("right of the black panel") << QPoint(410, 180) << green;
    }

    void emptyWindow() {
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        const QColor seen = At(client_, point);
        QVERIFY2(Near(seen, colour), qPrintable(Describe(seen)));
    }

    // The sunken frame is not the place's own colour, on any side.
    void placeFramesStandOut() {
        const QColor green(0, 128, 0);
        // The place spans (16, 16) to (79, 104), 64 by 89. The first four points test both rings
        // of the two-pixel frame at the top left and bottom right corners; the last two test the
        // middle of the top and a point on the left side.
        for (const QPoint corner : {QPoint(16, 16), QPoint(17, 17), QPoint(79, 104),
                                    QPoint(78, 103), QPoint(48, 16), QPoint(16, 60)}) {
            QVERIFY2(!Near(At(client_, corner), green),
                     qPrintable(QStringLiteral("%1,%2: ").arg(corner.x()).arg(corner.y()) +
                                Describe(At(client_, corner))));
        }
        const QColor salmon(255, 128, 128);
        QVERIFY(!Near(At(client_, QPoint(64, 152)), salmon));
        QVERIFY(!Near(At(client_, QPoint(127, 240)), salmon));
    }

    // A card shown through the game is drawn at the window's density and
    // fills the place inside its frame.
    void clickedCardShowsItsFace() {
        porukamin::GameState& state = window_.Core().MutableState();
        state.Accepting = 1;
        state.Slot(1) = 1;
        state.TargetValue = 2;  // a miss: the face stays up
        porukamin::PicturePlace* place = window_.Place(1);
        QTest::mouseClick(place, Qt::LeftButton, {}, QPoint(32, 44));
        // Nothing waits after the click, so the picture has to be set while the click is being
        // handled.
        const QPixmap& picture = place->Picture();
        QVERIFY(!picture.isNull());
        const qreal ratio = window_.form->devicePixelRatioF();
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.size(), QSize(60, 85) * ratio);

        const QImage shot = place->grab().toImage();
        const QColor number_ground(248, 245, 156);
        // The shot is of the place alone, so points count from its own corner. Inside the
        // two-pixel frame the 60 by 85 picture covers (2, 2) to (61, 86), and each point lies one
        // pixel in from a corner of it.
        for (const QPoint inside : {QPoint(3, 3), QPoint(60, 3), QPoint(3, 85), QPoint(60, 85)}) {
            QVERIFY2(Near(At(shot, inside), number_ground), qPrintable(Describe(At(shot, inside))));
        }
        // (1, 1) is the last frame pixel before the picture and (62, 87) the first after it, so a
        // picture spilling over the frame fails here.
        QVERIFY(!Near(At(shot, QPoint(1, 1)), number_ground));
        QVERIFY(!Near(At(shot, QPoint(62, 87)), number_ground));
    }

    void windowIcon() {
        // Set just after the first frame.
        QTRY_VERIFY(!window_.form->windowIcon().isNull());
        const QIcon icon = window_.form->windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    }

    // Each image is rendered when asked for, from the drawing a set of
    // pixmaps would have chosen: the smallest not smaller, else the largest.
    void iconImagesComeFromTheirDrawings_data() {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<int>("side");
        QTest::newRow("16, its own drawing") << QSize(16, 16) << ":/art/icon-16.svg" << 16;
        QTest::newRow("20, from the 22 drawing") << QSize(20, 20) << ":/art/icon-22.svg" << 20;
        QTest::newRow("32, the full design") << QSize(32, 32) << ":/art/icon.svg" << 32;
        QTest::newRow("40 by 20, a square of 20") << QSize(40, 20) << ":/art/icon-22.svg" << 20;
        QTest::newRow("512, no larger than 256") << QSize(512, 512) << ":/art/icon.svg" << 256;
    }

    void iconImagesComeFromTheirDrawings() {
        QFETCH(QSize, asked);
        QFETCH(QString, drawing);
        QFETCH(int, side);
        // Ratio 1.0 keeps the screen's scale out of the sizes. The size alone could not tell which
        // drawing was used, so the whole image is compared with a direct render of the expected
        // one.
        const QPixmap image = porukamin::GameIcon().pixmap(asked, 1.0);
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(image.toImage(), porukamin::RenderSvg(drawing, QSize(side, side), 1.0).toImage());
    }
};

QTEST_MAIN(FormLooksTest)
#include "game_window_looks_test.moc"
