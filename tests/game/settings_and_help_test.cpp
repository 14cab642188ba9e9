// The settings menus, the help and version messages, and the exit command.

#include <string>

#include "play_fixture.h"

namespace porukamin::testing {
namespace {

using Trace = std::vector<std::string>;

class Commands : public PlayFixture {};

// The cases in each group are ordered so that every one changes the stored code. A fresh game
// holds 1 in all three settings, so CardCount runs 1, 2, 3, 1 and Speed 1, 3, 1, 2. A store that
// failed to happen would therefore show in any case.
TEST_F(Commands, EachSettingsItemStoresItsCodeMovesTheMarkAndConfirms) {
    struct Case {
        SettingsMenu array;
        int index;
        // A pointer to member lets one loop check three different fields of the state.
        std::int16_t GameState::*field;
        const char* message;
    };
    const Case cases[] = {
        {SettingsMenu::Faces, 1, &GameState::FaceSetting, "「ｲﾗｽﾄ」に変更しました。"},
        {SettingsMenu::Faces, 0, &GameState::FaceSetting, "「数字」に変更しました。"},
        {SettingsMenu::CardCount, 1, &GameState::CardsSetting, "「４枚」に変更しました。"},
        {SettingsMenu::CardCount, 2, &GameState::CardsSetting, "「５枚」に変更しました。"},
        {SettingsMenu::CardCount, 0, &GameState::CardsSetting, "「３枚」に変更しました。"},
        {SettingsMenu::Speed, 2, &GameState::SpeedSetting, "「早い」に変更しました。"},
        {SettingsMenu::Speed, 0, &GameState::SpeedSetting, "「遅め」に変更しました。"},
        {SettingsMenu::Speed, 1, &GameState::SpeedSetting, "「普通」に変更しました。"},
    };
    // Indexed by the numeric value of SettingsMenu, so the order here must follow that of the
    // enumerators.
    const char* const names[] = {"mnuE", "mnuMAI", "mnuSOKU"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        game.OnSettingsItem(c.array, c.index);
        // Items count from 0 but the stored codes from 1: index 2 of CardCount is stored as 3.
        EXPECT_EQ(game.State().*c.field, c.index + 1);
        Trace expected;
        // Every item of the group is marked or unmarked in ascending order, not just the two that
        // change. CardCount with index 1 gives mnuMAI(0) unchecked, mnuMAI(1) checked, mnuMAI(2)
        // unchecked, and then the message.
        for (int item = 0; item < ItemCount(c.array); ++item) {
            expected.push_back(std::string(names[static_cast<int>(c.array)]) + "(" +
                               std::to_string(item) +
                               (item == c.index ? ") checked" : ") unchecked"));
        }
        expected.push_back(std::string("message ") + c.message);
        EXPECT_EQ(frontend.TakeTrace(), expected);
        EXPECT_TRUE(game.Busy());  // the confirmation waits for OK
        frontend.FinishWait();
        EXPECT_FALSE(game.Busy());
    }
}

TEST_F(Commands, ChoosingTheMarkedItemAgainConfirmsAgainAndChangesNothingElse) {
    game.OnSettingsItem(SettingsMenu::CardCount, 0);
    frontend.FinishWait();
    const Trace first = frontend.TakeTrace();
    game.OnSettingsItem(SettingsMenu::CardCount, 0);
    frontend.FinishWait();
    // TakeTrace empties the trace, so this holds the second choice alone. Equality means that the
    // marks are set and the message shown again even though the code stays the same.
    EXPECT_EQ(frontend.TakeTrace(), first);
    EXPECT_EQ(game.State().CardsSetting, 1);
    EXPECT_TRUE(frontend.Checked(SettingsMenu::CardCount, 0));
}

// Tries the first index past the end of each group, which is 2 for Faces and 3 for the others, and
// -1 for two of them. The empty trace rules out both a moved mark and a message.
TEST_F(Commands, AnIndexOutsideTheGroupDoesNothing) {
    game.OnSettingsItem(SettingsMenu::Faces, 2);
    game.OnSettingsItem(SettingsMenu::Faces, -1);
    game.OnSettingsItem(SettingsMenu::CardCount, 3);
    game.OnSettingsItem(SettingsMenu::Speed, 3);
    game.OnSettingsItem(SettingsMenu::Speed, -1);
    EXPECT_TRUE(frontend.Trace().empty());
    EXPECT_FALSE(game.Busy());
    EXPECT_EQ(game.State().FaceSetting, 1);
    EXPECT_EQ(game.State().CardsSetting, 1);
    EXPECT_EQ(game.State().SpeedSetting, 1);
}

TEST_F(Commands, NewSettingsGovernTheNextDeal) {
    game.OnSettingsItem(SettingsMenu::CardCount, 2);  // five cards
    // The game stays busy until a confirmation is closed, so each one is ended before the next
    // command.
    frontend.FinishWait();
    game.OnSettingsItem(SettingsMenu::Faces, 1);  // illustrations
    frontend.FinishWait();
    game.OnSettingsItem(SettingsMenu::Speed, 2);  // fast
    frontend.FinishWait();
    frontend.TakeTrace();
    DealAndOpen({5, 4, 3, 2, 1}, 5);
    const Trace trace = frontend.TakeTrace();
    // Five cards make nine exchanges, with one pause of 450 in each at this speed.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pause 450"), 9);
    // The nine exchanges account for 27 of these, three short pauses in each; 5 + 4 more come on
    // top, 36 in all.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pause 200"), 5 + 4 + 9 * 3);
    // Five illustration faces were dealt, left to right.
    for (const char* face : {"Pic1 P05", "Pic2 P04", "Pic3 P03", "Pic4 P02", "Pic5 P01"}) {
        // The deal 5, 4, 3, 2, 1 puts the value 5 at place 1, hence Pic1 with P05. A face chosen
        // by place instead of by value would fail here.
        EXPECT_NE(std::find(trace.begin(), trace.end(), face), trace.end()) << face;
    }
}

TEST_F(Commands, HowToPlayShowsTheThirteenLines) {
    game.OnHowToPlay();
    // The whole text is one trace entry with its lines joined by CR LF; the second line is a
    // single space.
    EXPECT_EQ(frontend.TakeTrace(), Trace{"message ☆☆☆☆ このｹﾞｰﾑの遊び方 ☆☆☆☆\r\n \r\n"
                                          "まず、並べられたカードの絵柄を覚えます。\r\n"
                                          "「ＯＫ」すると、裏向きになり、ランダムに\r\n"
                                          "２枚のカードがチェンジされていくので、\r\n"
                                          "移動するカードを目で追って下さい。\r\n"
                                          "移動終了後、あるカードが選ばれますので、\r\n"
                                          "それと同じ絵柄のものを裏返しのカードの中\r\n"
                                          "から選び出します。\r\n"
                                          "見事、一発正解を目指して下さい。\r\n"
                                          "「ゲームスタート」をすると５回連続プレイ\r\n"
                                          "となります。\r\n"
                                          "記憶力がものを言うゲームです。"});
    frontend.FinishWait();
    EXPECT_TRUE(frontend.Trace().empty());
}

TEST_F(Commands, VersionShowsProductVersionAndNotice) {
    game.OnVersion();
    const Trace trace = frontend.TakeTrace();
    ASSERT_EQ(trace.size(), 1u);
    const std::string prefix =
        "message The Card Game Application, \"Porukamin\".\r\nバージョン 1.0.0\r\n\r\n";
    // Must be an ASSERT: the notice is cut off at the length of the prefix, which makes sense only
    // if the prefix matched.
    ASSERT_EQ(trace[0].substr(0, prefix.size()), prefix);
    const std::string notice = trace[0].substr(prefix.size());
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(notice.find("\r\n"), std::string::npos);  // the notice is the last line
}

TEST_F(Commands, HelpWhileAGuessIsAwaitedLeavesTheGuessAwaited) {
    DealAndOpen({1, 2, 3, 4, 5}, 2);
    // Kept to show later that neither message replaced the card to be found.
    const std::string target = frontend.PictureOf(Place::Target);
    frontend.TakeTrace();
    game.OnHowToPlay();
    EXPECT_TRUE(game.Busy());
    frontend.FinishWait();
    game.OnVersion();
    frontend.FinishWait();
    EXPECT_EQ(frontend.TakeTrace().size(), 2u);  // the two messages, nothing else
    EXPECT_EQ(game.State().Accepting, 1);
    EXPECT_TRUE(frontend.PromptVisible());
    EXPECT_EQ(frontend.PictureOf(Place::Target), target);
    game.OnPlaceClick(2);
    // The message for a find at the first try shows that the help and version commands did not
    // count as a guess.
    EXPECT_EQ(frontend.TakeTrace(),
              (Trace{"cue k00.wav", "Pic2 P09", "cue k01.wav", "message スゴイ！一発・発見！"}));
}

TEST_F(Commands, ExitStopsTheSoundThenClosesTheWindow) {
    game.OnExitCommand();
    EXPECT_EQ(frontend.TakeTrace(), (Trace{"stop sound", "close window"}));
    // The window's unload runs the same steps; the window ignores the
    // second close request while it is closing.
    game.OnUnload();
    EXPECT_EQ(frontend.TakeTrace(), (Trace{"stop sound", "close window"}));
}

}  // namespace
}  // namespace porukamin::testing
