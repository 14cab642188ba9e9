// The deal with the program's own random source, re-seeded from the clock
// before every deal as in play: all 120 arrangements must come up equally
// often. The clock is a fixed sequence of readings, spaced as a real clock's
// are between deals, so the verdict is the same on every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "game/game.h"
#include "recording_frontend.h"
#include "shared/clock_random.h"

namespace porukamin::testing {
namespace {

// Nanosecond readings starting at a plausible time of day, each a little
// more than 11 microseconds after the one before, with a jitter.
class SteppingClock {
  public:
    std::uint64_t operator()() {
        now_ += 11'000 + (now_ * 2'654'435'761u >> 40) % 997;
        return now_;
    }

  private:
    std::uint64_t now_ = 1'797'000'000'000'000'000u;
};

class ClockRandomFrontend : public RecordingFrontend {
  public:
    void Reseed() override { random_.Reseed(); }
    double NextRandom() override { return random_.Next(); }

  private:
    ClockRandom random_{SteppingClock()};
};

// Upper tail of the chi-square distribution (Wilson-Hilferty), ample for
// 119 degrees of freedom.
double ChiSquareUpperTail(double statistic, int degrees) {
    const double k = degrees;
    const double z =
        (std::cbrt(statistic / k) - (1.0 - 2.0 / (9.0 * k))) / std::sqrt(2.0 / (9.0 * k));
    return 0.5 * std::erfc(z / std::sqrt(2.0));
}

TEST(DealUniformity, AllHundredTwentyArrangementsComeUpEquallyOften) {
    constexpr int kDeals = 120000;
    ClockRandomFrontend frontend;
    frontend.KeepWholeTrace(false);
    std::map<std::array<int, 5>, int> seen;
    for (int deal = 0; deal < kDeals; ++deal) {
        Game game(frontend);
        game.OnLoad();
        game.OnStartCommand();  // deals at once; the first pause follows
        const GameState& s = game.State();
        ++seen[{s.Slot(1), s.Slot(2), s.Slot(3), s.Slot(4), s.Slot(5)}];
    }
    ASSERT_EQ(seen.size(), 120u);
    const double expected = kDeals / 120.0;
    double statistic = 0;
    for (const auto& [arrangement, count] : seen) {
        std::array<int, 5> sorted = arrangement;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::array<int, 5>{1, 2, 3, 4, 5}));
        statistic += (count - expected) * (count - expected) / expected;
    }
    const double p = ChiSquareUpperTail(statistic, 119);
    std::cout << "chi-square " << statistic << " over 119 degrees of freedom, p = " << p << "\n";
    EXPECT_GT(p, 0.01);
}

TEST(DealUniformity, TheSameClockReadingsDealTheSameTables) {
    const auto deals = [] {
        ClockRandomFrontend frontend;
        frontend.KeepWholeTrace(false);
        std::vector<int> slots;
        for (int deal = 0; deal < 50; ++deal) {
            Game game(frontend);
            game.OnLoad();
            game.OnStartCommand();
            for (int k = 1; k <= 5; ++k) {
                slots.push_back(game.State().Slot(k));
            }
        }
        return slots;
    };
    EXPECT_EQ(deals(), deals());
}

TEST(DealUniformity, ChiSquareTailMatchesKnownValues) {
    // Critical values of the chi-square distribution with 119 degrees of freedom.
    EXPECT_NEAR(ChiSquareUpperTail(119.0, 119), 0.48, 0.02);
    EXPECT_NEAR(ChiSquareUpperTail(157.8, 119), 0.01, 0.002);
}

}  // namespace
}  // namespace porukamin::testing
