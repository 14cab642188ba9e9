// Thousands of series with random settings and random input at random
// moments, as a restless player would give them. After every step the game's
// record must still make sense, and the first-click counter must equal the
// first-click finds the player really made.

#include <cstdlib>
#include <random>

#include "play_fixture.h"

namespace porukamin::testing {
namespace {

class Monkey : public PlayFixture {
  protected:
    void CheckInvariants(int step) {
        const GameState& s = game.State();
        ASSERT_LE(s.PlayNumber, 5) << step;
        ASSERT_GE(s.PlayNumber, 0) << step;
        ASSERT_LE(s.Hits, 5) << step;
        // Misses counts the wrong guesses of the open table; a later change
        // of the card count leaves the old play's number until the next
        // target is chosen.
        if (s.Accepting == 1) {
            ASSERT_LE(s.Misses, Cards() - 1) << step;
        }
        if (s.Slot(1) != 0) {
            unsigned seen = 0;
            for (int k = 1; k <= 5; ++k) {
                seen |= 1u << s.Slot(k);
            }
            ASSERT_EQ(seen, 0b111110u) << "Slot is no permutation of 1..5 at step " << step;
        }
    }

    // A click the game will take as a guess: note what it should earn.
    void NoteGuess(int position) {
        const GameState& s = game.State();
        if (game.Busy() || s.Accepting != 1 || position < 1 || position > Cards() ||
            s.Tried(position) != 0) {
            return;
        }
        if (s.Misses == 0 && s.Slot(position) == s.TargetValue) {
            ++expected_hits_;
        }
    }

    void Act(std::mt19937& rng) {
        std::uniform_int_distribution<int> action(0, 9);
        switch (action(rng)) {
            case 0:
            case 1:
            case 2:
            case 3:
                if (frontend.Waiting()) {
                    frontend.FinishWait();
                }
                break;
            case 4:
            case 5:
            case 6: {
                const int position = std::uniform_int_distribution<int>(-1, 7)(rng);
                NoteGuess(position);
                game.OnPlaceClick(position);
                break;
            }
            case 7:
                if (frontend.MenuEnabled(Menu::Start)) {
                    if (!game.Busy()) {
                        expected_hits_ = 0;
                    }
                    game.OnStartCommand();
                }
                break;
            case 8: {
                if (!frontend.MenuEnabled(Menu::FaceSet)) {
                    break;
                }
                const int index = std::uniform_int_distribution<int>(-1, 3)(rng);
                const auto menu =
                    static_cast<SettingsMenu>(std::uniform_int_distribution<int>(0, 2)(rng));
                game.OnSettingsItem(menu, index);
                break;
            }
            default:
                if (rng() % 2 == 0) {
                    game.OnHowToPlay();
                } else {
                    game.OnVersion();
                }
                break;
        }
    }

    int expected_hits_ = 0;
};

TEST_F(Monkey, TenThousandSeriesKeepTheRecordSoundAndTheCountHonest) {
    std::mt19937 rng(20261220);
    std::mt19937_64 draws(7);
    frontend.UseGenerator([&draws] { return static_cast<double>(draws() >> 11) * 0x1.0p-53; });
    frontend.KeepWholeTrace(false);

    const int series_wanted = 10000;
    // Measured: about 780 steps a series. A game that stops rating series
    // (a place left barred, a play that never ends) runs into the cap.
    const int step_cap = series_wanted * 1500;
    int series_rated = 0;
    int step = 0;
    while (series_rated < series_wanted) {
        ASSERT_LT(step, step_cap) << "only " << series_rated << " series rated in " << step
                                  << " steps";
        Act(rng);
        ++step;
        CheckInvariants(step);
        if (HasFatalFailure()) {
            return;
        }
        if (frontend.Waiting() && frontend.LastLine().starts_with("message 全プレイ終了。")) {
            ++series_rated;
            ASSERT_EQ(frontend.CounterText(Counter::FirstTryFinds), std::to_string(expected_hits_))
                << "series " << series_rated;
            ASSERT_EQ(frontend.CounterText(Counter::Plays), "5");
            frontend.FinishWait();
        }
    }
    std::cout << step << " steps for " << series_rated << " series\n";
    EXPECT_EQ(series_rated, series_wanted);
}

}  // namespace
}  // namespace porukamin::testing
