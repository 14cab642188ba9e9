/*
 * Checks the random source at two levels: the conversion of 64 bits to a fraction at exact points,
 * and the generator itself by its spread over 100000 draws. Each generator test makes its own
 * source and reseeds it before drawing, so no state passes between tests. QTest calls the function
 * ending in _data first and then runs the test of the same name once for each row.
 */
#include "platform/clock_random.h"

#include <QTest>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

using porukamin::ClockRandom;
using porukamin::UnitFromBits;

class ClockRandomTest : public QObject {
    Q_OBJECT

  private slots:
    void unitFromBitsStaysBelowOne() {
        QCOMPARE(UnitFromBits(0), 0.0);
        const double top = UnitFromBits(std::numeric_limits<std::uint64_t>::max());
        // QCOMPARE allows doubles a small tolerance and would accept 1.0, so the strict bound is
        // checked separately.
        QVERIFY(top < 1.0);
        // The largest double below 1. Dividing the full 64-bit value by 2^64 in doubles would
        // round up to 1.0, and a draw of 1.0 would give position n + 1.
        QCOMPARE(top, 1.0 - 0x1.0p-53);
        QCOMPARE(UnitFromBits(std::uint64_t{1} << 63), 0.5);
    }

    void drawsLieInTheUnitInterval() {
        ClockRandom random;
        random.Reseed();
        double lowest = 1.0;
        double highest = 0.0;
        for (int i = 0; i < 100000; ++i) {
            const double r = random.Next();
            QVERIFY2(r >= 0.0 && r < 1.0, qPrintable(QString::number(r, 'g', 17)));
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
        // A source stuck in a corner of the interval would pass the bounds.
        QVERIFY(lowest < 0.001);
        // About 100 of the 100000 draws should fall in each outer thousandth.
        QVERIFY(highest > 0.999);
    }

    void positionsCoverOneToNEvenly_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("three cards") << 3;
        QTest::newRow("four cards") << 4;
        QTest::newRow("five cards") << 5;
    }

    // floor(r * n + 1), as the game draws a table position.
    void positionsCoverOneToNEvenly() {
        QFETCH(int, n);
        constexpr int kDraws = 100000;
        ClockRandom random;
        random.Reseed();
        // Indexed directly by position 1 to 5; the range check comes before the count, so a bad
        // position never reaches the array.
        std::array<int, 7> counts{};
        for (int i = 0; i < kDraws; ++i) {
            const auto position = static_cast<int>(std::floor(random.Next() * n + 1));
            QVERIFY2(position >= 1 && position <= n, qPrintable(QString::number(position)));
            ++counts[static_cast<std::size_t>(position)];
        }
        // About 150 draws of standard deviation per bucket: 5 % is far outside chance.
        const double expected = static_cast<double>(kDraws) / n;
        for (int k = 1; k <= n; ++k) {
            QVERIFY2(std::abs(counts[static_cast<std::size_t>(k)] - expected) < expected * 0.05,
                     qPrintable(QStringLiteral("%1 drew %2").arg(k).arg(counts[k])));
        }
    }

    void reseedingStartsAFreshSequence() {
        ClockRandom random;
        random.Reseed();
        std::array<double, 4> first{};
        for (double& r : first) {
            r = random.Next();
        }
        // Lets the clock move on, so that the two seedings do not fall on the same reading.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        random.Reseed();
        std::array<double, 4> second{};
        for (double& r : second) {
            r = random.Next();
        }
        QVERIFY(first != second);
    }
};

QTEST_APPLESS_MAIN(ClockRandomTest)
#include "clock_random_test.moc"
