#include "shared/keyboard_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "game/game.h"
#include "recording_frontend.h"

namespace porukamin {
namespace {

using testing::RecordingFrontend;

// A game awaiting a guess with the given card count, the target at one
// place and some places already barred by misses.
class KeyboardRulesTest : public ::testing::Test {
  protected:
    KeyboardRulesTest() { game_.OnLoad(); }

    void AwaitGuess(int cards, int target, const std::set<int>& barred = {}) {
        GameState& s = game_.MutableState();
        s.CardsSetting = static_cast<std::int16_t>(cards - 2);
        for (int k = 1; k <= 5; ++k) {
            s.Slot(k) = static_cast<std::int16_t>(k);
            s.Tried(k) = barred.contains(k) ? 1 : 0;
        }
        s.TargetValue = static_cast<std::int16_t>(target);
        s.Misses = static_cast<std::int16_t>(barred.size());
        s.Accepting = 1;
        rules_.Refresh();
    }

    // Closes what a guess opened, as the front end's wait watcher reports it.
    void CloseMessage() {
        frontend_.FinishWait();
        rules_.Refresh();
    }

    RecordingFrontend frontend_;
    Game game_{frontend_};
    KeyboardRules rules_{game_};
};

TEST_F(KeyboardRulesTest, TheRingShowsOnlyOnceAKeyIsUsedAndHidesAtAClick) {
    AwaitGuess(3, 2);
    EXPECT_EQ(rules_.RingPlace(), std::nullopt);
    // The first key shows the ring where it stands, without moving it.
    EXPECT_EQ(rules_.OnKey(GameKey::Next), KeyAnswer::Done);
    EXPECT_EQ(rules_.RingPlace(), 1);
    rules_.OnMouse();
    EXPECT_EQ(rules_.RingPlace(), std::nullopt);
    // Choose with the ring hidden only shows it: no guess.
    rules_.OnKey(GameKey::Choose);
    EXPECT_EQ(rules_.RingPlace(), 1);
    EXPECT_FALSE(game_.Busy());
}

struct Walk {
    int cards;
    std::set<int> barred;
    int from;
    GameKey key;
    int to;
};

class RingWalk : public KeyboardRulesTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(RingWalk, StepsOverTurnedPlacesAndWrapsAround) {
    const Walk& walk = GetParam();
    AwaitGuess(walk.cards, walk.to, walk.barred);
    rules_.OnKey(GameKey::Next);  // shows the ring
    while (rules_.Focused() != walk.from) {
        rules_.OnKey(GameKey::Next);
    }
    rules_.OnKey(walk.key);
    EXPECT_EQ(rules_.RingPlace(), walk.to);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, RingWalk,
    ::testing::Values(Walk{3, {}, 1, GameKey::Next, 2}, Walk{3, {}, 3, GameKey::Next, 1},
                      Walk{3, {}, 1, GameKey::Previous, 3}, Walk{5, {2, 3}, 1, GameKey::Next, 4},
                      Walk{5, {2, 3}, 4, GameKey::Previous, 1}, Walk{5, {5}, 4, GameKey::Next, 1},
                      Walk{5, {1, 5}, 2, GameKey::Previous, 4},
                      Walk{4, {1, 2, 3}, 4, GameKey::Next, 4}));

TEST_F(KeyboardRulesTest, AfterAMissTheRingMovesOnToAFaceDownPlace) {
    AwaitGuess(5, 1, {4});
    rules_.OnKey(GameKey::Digit, 3);  // a miss: ハズレ！ is open
    EXPECT_TRUE(game_.Busy());
    EXPECT_EQ(rules_.RingPlace(), std::nullopt);
    CloseMessage();
    ASSERT_EQ(game_.State().Tried(3), 1);
    // Not the turned card 3, nor the barred 4: the next face-down place.
    EXPECT_EQ(rules_.RingPlace(), 5);
    rules_.OnKey(GameKey::Choose);  // a miss at 5 too
    CloseMessage();
    EXPECT_EQ(rules_.RingPlace(), 1);
}

TEST_F(KeyboardRulesTest, DigitsForPlacesOutOfPlayOrBarredGuessNothing) {
    AwaitGuess(3, 1, {2});
    const std::vector<std::string> before = frontend_.Trace();
    for (const int digit : {2, 4, 5}) {
        rules_.OnKey(GameKey::Digit, digit);
        EXPECT_FALSE(game_.Busy()) << digit;
    }
    rules_.OnKey(GameKey::Digit, 3, /*repeat=*/true);
    EXPECT_FALSE(game_.Busy()) << "a held key guessed";
    EXPECT_EQ(frontend_.Trace(), before);
    rules_.OnKey(GameKey::Digit, 3);
    EXPECT_TRUE(game_.Busy());
}

TEST_F(KeyboardRulesTest, StartAndMenuKeysAreLeftToTheFrontEnd) {
    EXPECT_EQ(rules_.OnKey(GameKey::StartCommand), KeyAnswer::StartCommand);
    EXPECT_EQ(rules_.OnKey(GameKey::StartCommand, 0, /*repeat=*/true), KeyAnswer::Done);
    EXPECT_EQ(rules_.OnKey(GameKey::MenuBar), KeyAnswer::OpenMenuBar);
    EXPECT_FALSE(game_.Busy());
}

TEST_F(KeyboardRulesTest, NoPlaceIsFocusableWhileNoGuessIsAwaited) {
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(rules_.Focusable(k)) << k;
    }
    AwaitGuess(4, 1, {2});
    EXPECT_TRUE(rules_.Focusable(1));
    EXPECT_FALSE(rules_.Focusable(2));
    EXPECT_TRUE(rules_.Focusable(4));
    EXPECT_FALSE(rules_.Focusable(5));
}

}  // namespace
}  // namespace porukamin
