// The deal and the exchanges: redraws, permutations, and the places that
// may change.

#include <algorithm>
#include <set>

#include "play_fixture.h"

namespace porukamin::testing {
namespace {

class Shuffle : public PlayFixture {
  protected:
    bool SlotsArePermutation() const {
        std::set<int> seen;
        for (int k = 1; k <= 5; ++k) {
            seen.insert(game.State().Slot(k));
        }
        return seen == std::set<int>{1, 2, 3, 4, 5};
    }

    // Runs the opening of a play, checking the slots after every step.
    void OpenCheckingEveryStep() {
        game.OnStartCommand();
        frontend.FinishWaitsWhile([this] {
            const bool sound = game.State().Slot(1) == 0 || SlotsArePermutation();
            EXPECT_TRUE(sound) << "Slot is no permutation after: " << frontend.LastLine();
            return sound;
        });
        ASSERT_TRUE(SlotsArePermutation());
    }
};

TEST_F(Shuffle, DealRedrawsTakenSlotsUntilEachValueFindsAFreeOne) {
    // Value 1 lands on 5; value 2 draws 5 twice, then 1; value 3 draws 5 and
    // 1, then 2; value 4 takes 3. Value 5 fills the slot left: 4.
    frontend.QueueDraws(5, {5, 5, 5, 1, 5, 1, 2, 3});
    QueueSimpleMoves();
    frontend.QueueDraws(3, {1});
    game.OnStartCommand();
    EXPECT_EQ(frontend.DrawsTaken(), 8);
    const GameState& s = game.State();
    EXPECT_EQ((std::array<int, 5>{s.Slot(1), s.Slot(2), s.Slot(3), s.Slot(4), s.Slot(5)}),
              (std::array<int, 5>{2, 3, 4, 5, 1}));
    EXPECT_EQ(s.Done, 0);
    EXPECT_EQ(s.Pick, 3);  // the position of the value 4
    frontend.FinishAllWaits();
}

TEST_F(Shuffle, ASecondPositionEqualToTheFirstIsDrawnAgainAsOftenAsNeeded) {
    UseSettings(2, 3, 1);
    QueueDeal({1, 2, 3, 4, 5});
    // First move: 4, then 4 four times, then 1.
    frontend.QueueDraws(4, {4, 4, 4, 4, 4, 1});
    for (int i = 1; i < 8; ++i) {
        frontend.QueueDraws(4, {2, 3});
    }
    frontend.QueueDraws(4, {1});
    game.OnStartCommand();
    frontend.FinishAllWaits();
    const auto trace = frontend.Trace();
    // The first blink goes to places 4 and 1.
    const auto first_move = std::find(trace.begin(), trace.end(), "pause 650");
    const auto first_blink = std::find(first_move, trace.end(), "Pic4 P06");
    ASSERT_NE(first_blink, trace.end());
    EXPECT_EQ(*(first_blink + 3), "Pic1 P06");
    EXPECT_EQ(frontend.UnusedDraws(), 0u);
    // After the last move the scratch fields stay as the last move left them.
    const GameState& s = game.State();
    EXPECT_EQ(s.SwapCount, 9);
    EXPECT_EQ(s.PickStep, 3);
    EXPECT_EQ(s.Done, 0);
    EXPECT_EQ(s.SwapA, 2);
    EXPECT_EQ(s.SwapB, 3);
}

class ShuffleByCardCount : public Shuffle, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(ShuffleByCardCount, SlotsStayAPermutationAfterTheDealAndEveryMove) {
    UseSettings(GetParam(), 3, 1);
    frontend.QueueDraws(5, {2, 2, 5, 1, 4});
    const int n = Cards();
    const int moves = n == 3 ? 6 : n == 4 ? 8 : 9;
    for (int m = 0; m < moves; ++m) {
        frontend.QueueDraws(n, {1 + m % n, 1 + (m + 1) % n});
    }
    frontend.QueueDraws(n, {n});
    OpenCheckingEveryStep();
    EXPECT_EQ(frontend.UnusedDraws(), 0u);
    // Positions beyond the card count keep the values the deal gave them.
    for (int k = n + 1; k <= 5; ++k) {
        EXPECT_EQ(game.State().Slot(k), (std::array<int, 5>{3, 1, 0, 4, 2})[k - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(ThreeFourAndFiveCards, ShuffleByCardCount, ::testing::Values(1, 2, 3));

TEST_F(Shuffle, ThreeCardsNeverTouchPositionsFourAndFive) {
    QueueDeal({3, 1, 2, 5, 4});
    QueueMoves({{1, 2}, {2, 3}, {3, 1}, {1, 3}, {3, 2}, {2, 1}});
    frontend.QueueDraws(3, {2});
    game.OnStartCommand();
    frontend.FinishAllWaits();
    EXPECT_EQ(game.State().Slot(4), 5);
    EXPECT_EQ(game.State().Slot(5), 4);
    const auto trace = frontend.Trace();
    // Pic4 and Pic5 are emptied once at the start and never change again.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Pic4 P06"), 1);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& line) {
                                return line.rfind("Pic4", 0) == 0 || line.rfind("Pic5", 0) == 0;
                            }),
              2);
    // Every place in play ends face down.
    for (Place place : {Place::Table1, Place::Table2, Place::Table3}) {
        EXPECT_EQ(frontend.PictureOf(place), "P00");
    }
}

TEST_F(Shuffle, TheLastBlinkIsFollowedDirectlyByTheTargetPause) {
    UseSettings(1, 2, 1);
    QueueDeal({1, 2, 3, 4, 5});
    QueueSimpleMoves();
    frontend.QueueDraws(3, {1});
    game.OnStartCommand();
    frontend.FinishAllWaits();
    const auto trace = frontend.Trace();
    const auto target = std::find(trace.begin(), trace.end(), "prompt shown");
    ASSERT_NE(target, trace.end());
    // ... cue, Pic2 back, pause 900, reseed, cue, target face, prompt
    EXPECT_EQ(*(target - 6), "cue k00.wav");
    EXPECT_EQ(*(target - 5), "Pic2 P00");
    EXPECT_EQ(*(target - 4), "pause 900");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pause 400"), 6 * 3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pause 850"), 6);
}

}  // namespace
}  // namespace porukamin::testing
