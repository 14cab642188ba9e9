#include "shared/clock_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace porukamin {
namespace {

// A clock that reads one fixed tick: every run draws the same sequence.
ClockRandom FixedSeed(std::uint64_t ticks) {
    return ClockRandom([ticks] { return ticks; });
}

TEST(ClockRandom, UnitFromBitsStaysBelowOne) {
    EXPECT_EQ(UnitFromBits(0), 0.0);
    const double top = UnitFromBits(std::numeric_limits<std::uint64_t>::max());
    EXPECT_LT(top, 1.0);
    EXPECT_EQ(top, 1.0 - 0x1.0p-53);
    EXPECT_EQ(UnitFromBits(std::uint64_t{1} << 63), 0.5);
}

TEST(ClockRandom, DrawsLieInTheUnitIntervalAndReachBothEnds) {
    ClockRandom random = FixedSeed(20261220);
    double lowest = 1.0;
    double highest = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const double r = random.Next();
        ASSERT_TRUE(r >= 0.0 && r < 1.0) << r;
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // A source stuck in a corner of the interval would pass the bounds.
    EXPECT_LT(lowest, 0.001);
    EXPECT_GT(highest, 0.999);
}

class PositionDraws : public testing::TestWithParam<int> {};

// floor(r * n + 1), as the game draws a table position.
TEST_P(PositionDraws, CoverOneToNEvenly) {
    const int n = GetParam();
    constexpr int kDraws = 100000;
    ClockRandom random = FixedSeed(1234567);
    std::array<int, 7> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const auto position = static_cast<int>(std::floor(random.Next() * n + 1));
        ASSERT_TRUE(position >= 1 && position <= n) << position;
        ++counts[static_cast<std::size_t>(position)];
    }
    // About 150 draws of standard deviation per bucket: 5 % is far outside chance.
    const double expected = static_cast<double>(kDraws) / n;
    for (int k = 1; k <= n; ++k) {
        EXPECT_LT(std::abs(counts[static_cast<std::size_t>(k)] - expected), expected * 0.05)
            << k << " drew " << counts[static_cast<std::size_t>(k)];
    }
}

INSTANTIATE_TEST_SUITE_P(CardCounts, PositionDraws, testing::Values(3, 4, 5));

TEST(ClockRandom, ReseedingFromANewReadingStartsAFreshSequence) {
    std::uint64_t ticks = 1000;
    ClockRandom random([&ticks] { return ticks; });
    std::array<double, 4> first{};
    for (double& r : first) {
        r = random.Next();
    }
    ticks += 1;
    random.Reseed();
    std::array<double, 4> second{};
    for (double& r : second) {
        r = random.Next();
    }
    EXPECT_NE(first, second);

    ticks -= 1;
    random.Reseed();
    std::array<double, 4> again{};
    for (double& r : again) {
        r = random.Next();
    }
    EXPECT_EQ(first, again);
}

}  // namespace
}  // namespace porukamin
