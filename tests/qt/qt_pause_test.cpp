#include "qt/qt_pause.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <memory>

using porukamin::PendingWait;
using porukamin::QtPause;

class QtPauseTest : public QObject {
    Q_OBJECT

  private slots:
    void resumesOnceAfterItsTime_data() {
        QTest::addColumn<int>("ms");
        QTest::newRow("zero") << 0;
        QTest::newRow("short") << 30;
        QTest::newRow("a deal step") << 200;
    }

    void resumesOnceAfterItsTime() {
        QFETCH(int, ms);
        // A plain event loop: QTest::qWait sleeps between its rounds, and
        // would hide a pause that ends early.
        QEventLoop loop;
        int resumed = 0;
        qint64 resumed_after_ns = -1;
        QElapsedTimer clock;
        clock.start();
        QtPause pause(ms, [&] {
            ++resumed;
            resumed_after_ns = clock.nsecsElapsed();
            loop.quit();
        });
        QCOMPARE(resumed, 0);  // never from inside the call that starts it
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(resumed, 1);
        // Not a moment early, though it aims at the deadline in steps.
        QVERIFY2(resumed_after_ns >= qint64{ms} * 1'000'000,
                 qPrintable(QString::number(resumed_after_ns)));
        QTest::qWait(ms + 50);
        QCOMPARE(resumed, 1);
    }

    void destroyedFirstNeverResumes_data() {
        QTest::addColumn<int>("ms");
        QTest::newRow("zero") << 0;
        QTest::newRow("short") << 20;
    }

    void destroyedFirstNeverResumes() {
        QFETCH(int, ms);
        int resumed = 0;
        auto pause = std::make_unique<QtPause>(ms, [&] { ++resumed; });
        pause.reset();
        QTest::qWait(ms + 100);
        QCOMPARE(resumed, 0);
    }

    // The game's awaiter holds the pause and is destroyed as soon as the
    // coroutine it resumed moves on, that is, inside the resume call.
    void mayBeDestroyedByItsOwnResume() {
        int resumed = 0;
        std::unique_ptr<PendingWait> pause;
        pause = std::make_unique<QtPause>(10, [&] {
            ++resumed;
            pause.reset();
        });
        QTRY_COMPARE(resumed, 1);
        QVERIFY(!pause);
        QTest::qWait(50);
        QCOMPARE(resumed, 1);
    }
};

QTEST_MAIN(QtPauseTest)
#include "qt_pause_test.moc"
