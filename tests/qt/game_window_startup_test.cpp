/*
 * Checks a main window from its construction to just after it is first shown: the state it has
 * before showing, where it lands on the screen, and when the sound backend is loaded. Each test
 * that needs a window makes its own, because these things depend on a first show. The placement
 * rule is also tested alone, with sizes no real screen has to supply.
 */
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "game/game.h"
#include "qt/game_window_placement.h"
#include "ui_fixture.h"

using ui_test::WindowUnderTest;

class FormStartupTest : public QObject {
    Q_OBJECT

  private slots:
    void loadedStateBeforeShow() {
        // Starting from the root directory makes the later comparison mean something: the current
        // directory can only match the program's if making the window changed it.
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        WindowUnderTest window;
        QVERIFY(!window.form->isVisible());
        // The cue files are found beside the program, wherever it was started.
        QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
        QVERIFY(window.Control("mes")->isHidden());
        QCOMPARE(window.Control<QLabel>("L1")->text(), QString());
        QCOMPARE(window.Control<QLabel>("L2")->text(), QString());
        for (int k = 0; k <= 5; ++k) {
            QVERIFY(window.Place(k)->Picture().isNull());
        }
        QCOMPARE(window.Core().State().PlaysPerSeries, 5);
        QVERIFY(window.cues->plays.empty());
    }

    // Centred across the primary screen, 200 twips above its middle; only
    // the rounding to whole pixels may move it.
    void placedByTheScreenAndTheOuterFrame() {
        WindowUnderTest window;
        QVERIFY(window.ShowAndWait());
        // Only the screen's size enters the sums, so the primary screen's corner is taken to be
        // (0, 0). At 15 twips to the pixel, 200 twips are 13.33 pixels.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QRect frame = window.form->frameGeometry();
        const double left = screen.width() / 2.0 - frame.width() / 2.0;
        const double top = screen.height() / 2.0 - frame.height() / 2.0 - 200.0 / 15.0;
        QVERIFY2(
            std::abs(frame.left() - left) <= 0.5,
            qPrintable(
                QStringLiteral("%1 for %2 on %3").arg(frame.left()).arg(left).arg(screen.width())));
        QVERIFY2(std::abs(frame.top() - top) <= 0.5, qPrintable(QString::number(frame.top())));
    }

    void placementFormula_data() {
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QPointF>("corner");
        QTest::newRow("even sizes")
            << QSizeF(418, 286) << QSizeF(1280, 1024) << QPointF(431, 512 - 143 - 40.0 / 3);
        QTest::newRow("odd sizes give halves")
            << QSizeF(417, 285) << QSizeF(1280, 1023) << QPointF(431.5, 511.5 - 142.5 - 40.0 / 3);
        // Nothing is clamped: 150 - 208.5 puts the left edge at -58.5, off the screen.
        QTest::newRow("screen smaller than the window")
            << QSizeF(417, 285) << QSizeF(300, 200) << QPointF(-58.5, 100 - 142.5 - 40.0 / 3);
    }

    void placementFormula() {
        QFETCH(QSizeF, frame);
        QFETCH(QSizeF, screen);
        QFETCH(QPointF, corner);
        const QPointF placed = porukamin::PlacedTopLeft(frame, screen);
        QCOMPARE(placed.x(), corner.x());
        QCOMPARE(placed.y(), corner.y());
    }

    // The sound backend loads after the window is up, and only once.
    void soundPreloadedAfterTheFirstShow() {
        WindowUnderTest window;
        QCOMPARE(window.cues->preloads, 0);
        window.form->show();
        // show() returns before the event loop has run, so the preload must still be pending here;
        // the next line runs events until it happens.
        QCOMPARE(window.cues->preloads, 0);
        QTRY_COMPARE(window.cues->preloads, 1);
        window.form->hide();
        window.form->show();
        // A second preload would also come late, so events run for 20 ms before the count is read
        // again.
        QTest::qWait(20);
        QCOMPARE(window.cues->preloads, 1);
    }
};

QTEST_MAIN(FormStartupTest)
#include "game_window_startup_test.moc"
