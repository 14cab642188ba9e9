#include "platform/qt_pause.h"

#include <QElapsedTimer>
#include <QTest>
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
        int resumed = 0;
        qint64 resumed_after = -1;
        QElapsedTimer clock;
        clock.start();
        QtPause pause(ms, [&] {
            ++resumed;
            resumed_after = clock.elapsed();
        });
        QCOMPARE(resumed, 0);  // never from inside the call that starts it
        QTRY_COMPARE_WITH_TIMEOUT(resumed, 1, 5000);
        QVERIFY2(resumed_after >= ms, qPrintable(QString::number(resumed_after)));
        QTest::qWait(ms + 50);
        QCOMPARE(resumed, 1);
    }

    void destroyedFirstNeverResumes() {
        int resumed = 0;
        auto pause = std::make_unique<QtPause>(20, [&] { ++resumed; });
        pause.reset();
        QTest::qWait(100);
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
