// The card art follows the window from a screen of one scale to a screen of
// another: two offscreen screens, the second at twice the first's scale
// (QT_SCREEN_SCALE_FACTORS), and the pictures the places show are rendered
// for the screen the window is on.

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "game/game.h"
#include "ui_fixture.h"

using ui_test::WindowUnderTest;

class FormScreensTest : public QObject {
    Q_OBJECT

  private:
    static void MoveTo(WindowUnderTest& window, QScreen* screen) {
        window.form->move(screen->geometry().topLeft() + QPoint(40, 40));
        window.form->windowHandle()->setScreen(screen);
        QTRY_COMPARE(window.form->screen(), screen);
        QTRY_COMPARE(window.form->devicePixelRatioF(), screen->devicePixelRatio());
    }

    // The pixel size of the picture a place shows, and its ratio.
    static QSize PixelSize(const WindowUnderTest& window, int place) {
        return window.Place(place)->Picture().size();
    }

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::screens().at(0)->devicePixelRatio(), 1.0);
        QCOMPARE(QGuiApplication::screens().at(1)->devicePixelRatio(), 2.0);
    }

    void picturesAreRenderedAnewOnAScreenOfAnotherScale_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("scale 1 to 2") << 0 << 1;
        QTest::newRow("scale 2 to 1") << 1 << 0;
    }

    void picturesAreRenderedAnewOnAScreenOfAnotherScale() {
        QFETCH(int, first);
        QFETCH(int, second);
        QScreen* from = QGuiApplication::screens().at(first);
        QScreen* to = QGuiApplication::screens().at(second);
        WindowUnderTest window;
        MoveTo(window, from);
        QVERIFY(window.ShowAndWait());
        QCOMPARE(window.form->screen(), from);
        window.Action("mnuSTART")->trigger();  // the deal shows the first card's face
        QTRY_VERIFY(!window.Place(1)->Picture().isNull());
        const QSize logical(60, 85);
        QCOMPARE(PixelSize(window, 1), logical * from->devicePixelRatio());

        MoveTo(window, to);
        QTRY_COMPARE(PixelSize(window, 1), logical * to->devicePixelRatio());
        QCOMPARE(window.Place(1)->Picture().devicePixelRatio(), to->devicePixelRatio());
        // Looks shown later come at the new scale too.
        QTRY_VERIFY(!window.Place(2)->Picture().isNull());
        QCOMPARE(PixelSize(window, 2), logical * to->devicePixelRatio());
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PORUKAMIN_TWO_SCREENS);
    qputenv("QT_SCREEN_SCALE_FACTORS", "1;2");
    QApplication app(argc, argv);
    FormScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "game_window_screens_test.moc"
