// Closing the window at any moment of a chain abandons it cleanly: the wait
// it was in is cancelled and nothing of the play happens afterwards.

#include <string>

#include "play_fixture.h"

namespace porukamin::testing {
namespace {

enum class Moment {
    DealPause,
    MemoriseMessage,
    ShuffleStep,
    GuessAwaited,
    MissMessage,
    PauseBeforeNextPlay,
    RatingMessage,
};

class Leaving : public PlayFixture, public ::testing::WithParamInterface<Moment> {
  protected:
    void Start() {
        QueueDeal({3, 1, 2, 4, 5});
        QueueSimpleMoves();
        frontend.QueueDraws(3, {1});  // target 3 at position 1
        game.OnStartCommand();
    }

    bool UntilLastLine(const std::string& line) { return frontend.FinishWaitsUntilLine(line); }

    void MissThenFind() {
        frontend.FinishAllWaits();
        ClickAndSettle(2);
        game.OnPlaceClick(1);
    }

    // Brings the game to the moment; false if it never got there.
    bool Reach(Moment moment) {
        switch (moment) {
            case Moment::DealPause:
                Start();
                return frontend.LastLine() == "pause 200";
            case Moment::MemoriseMessage:
                Start();
                return frontend.FinishWaitsUntilMessage("ゲームをスタートします。");
            case Moment::ShuffleStep:
                Start();
                return UntilLastLine("pause 600");
            case Moment::GuessAwaited:
                Start();
                frontend.FinishAllWaits();
                return game.State().Accepting == 1 && !game.Busy();
            case Moment::MissMessage:
                Start();
                frontend.FinishAllWaits();
                game.OnPlaceClick(2);
                return frontend.Waiting() && frontend.CurrentWaitKind() == WaitKind::Message;
            case Moment::PauseBeforeNextPlay:
                Start();
                MissThenFind();
                SettleUntilNextDeal();
                return frontend.Waiting() && frontend.LastLine() == "pause 900";
            case Moment::RatingMessage:
                game.MutableState().PlayNumber = 4;  // this is the fifth play
                Start();
                MissThenFind();
                return frontend.FinishWaitsUntilMessage("全プレイ終了。");
        }
        return false;
    }
};

TEST_P(Leaving, AbandonsTheChainAndWaitsOnNothing) {
    ASSERT_TRUE(Reach(GetParam()));
    frontend.TakeTrace();
    game.OnUnload();
    EXPECT_EQ(frontend.TakeTrace(), (std::vector<std::string>{"stop sound", "close window"}));
    EXPECT_FALSE(game.Busy());
    EXPECT_FALSE(frontend.Waiting());
    // Nothing reaches the game after its window is gone.
    game.OnStartCommand();
    game.OnPlaceClick(1);
    game.OnHowToPlay();
    game.OnSettingsItem(SettingsMenu::CardCount, 1);
    EXPECT_TRUE(frontend.Trace().empty());
}

INSTANTIATE_TEST_SUITE_P(AtEveryKindOfMoment, Leaving,
                         ::testing::Values(Moment::DealPause, Moment::MemoriseMessage,
                                           Moment::ShuffleStep, Moment::GuessAwaited,
                                           Moment::MissMessage, Moment::PauseBeforeNextPlay,
                                           Moment::RatingMessage));

}  // namespace
}  // namespace porukamin::testing
