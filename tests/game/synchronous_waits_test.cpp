// A front end may end a wait before it hands the wait back to the game: a
// message box that blocks until it is closed, a pause of no length. The game
// must then go on at once, in the same call, and play exactly as it plays
// with waits that end later from the event loop.

#include <functional>
#include <string>
#include <vector>

#include "play_fixture.h"

namespace porukamin::testing {
namespace {

// Draws that never repeat a position twice running, so a shuffle always
// finds its second card.
std::function<double()> CountingDraws() {
    return [n = 0]() mutable { return (n++ % 5 + 0.5) / 5; };
}

// Plays a whole series of five cards, scripted the same way each time: a
// miss, then the find, in every play. Returns the trace.
std::vector<std::string> PlaySeries(bool answer_at_once) {
    RecordingFrontend frontend;
    Game game(frontend);
    game.OnLoad();
    frontend.AnswerAtOnce(answer_at_once);
    game.MutableState().CardsSetting = 3;
    game.MutableState().SpeedSetting = 3;
    frontend.UseGenerator(CountingDraws());
    game.OnStartCommand();
    for (int play = 1; play <= 5; ++play) {
        frontend.FinishAllWaits();
        EXPECT_EQ(game.State().Accepting, 1) << "play " << play;
        EXPECT_FALSE(game.Busy());
        const GameState& s = game.State();
        int target = 1;
        while (target < 5 && s.Slot(target) != s.TargetValue) {
            ++target;
        }
        const int miss = target == 1 ? 2 : 1;
        game.OnPlaceClick(miss);
        frontend.FinishAllWaits();
        game.OnPlaceClick(target);
    }
    frontend.FinishAllWaits();
    EXPECT_FALSE(game.Busy());
    EXPECT_EQ(game.State().PlayNumber, 0);
    return frontend.TakeTrace();
}

TEST(SynchronousWaits, PlayAWholeSeriesExactlyAsWaitsThatEndLater) {
    const std::vector<std::string> later = PlaySeries(false);
    const std::vector<std::string> at_once = PlaySeries(true);
    ASSERT_GT(later.size(), 500u);
    EXPECT_EQ(at_once, later);
}

TEST(SynchronousWaits, LeaveNothingWaitingAfterAMessageCommand) {
    RecordingFrontend frontend;
    Game game(frontend);
    game.OnLoad();
    frontend.AnswerAtOnce(true);
    game.OnVersion();
    EXPECT_FALSE(game.Busy());
    EXPECT_FALSE(frontend.Waiting());
    game.OnSettingsItem(SettingsMenu::CardCount, 1);
    EXPECT_FALSE(game.Busy());
    EXPECT_EQ(game.State().CardsSetting, 2);
    EXPECT_EQ(frontend.LastLine(), "message 「４枚」に変更しました。");
}

// The front end calls back early for some waits and late for others.
TEST(SynchronousWaits, MixWithWaitsThatEndLater) {
    RecordingFrontend frontend;
    Game game(frontend);
    game.OnLoad();
    frontend.UseGenerator(CountingDraws());
    game.OnStartCommand();
    int answered = 0;
    while (frontend.Waiting() && answered < 100) {
        frontend.AnswerAtOnce(answered % 2 == 0);
        frontend.FinishWait();
        ++answered;
    }
    frontend.AnswerAtOnce(false);
    frontend.FinishAllWaits();
    EXPECT_EQ(game.State().Accepting, 1);
    EXPECT_FALSE(game.Busy());
}

}  // namespace
}  // namespace porukamin::testing
