// Guesses, the end of a play, five plays in a row and the rating of a series.

#include <algorithm>
#include <string>

#include "play_fixture.h"

namespace porukamin::testing {
namespace {

using Trace = std::vector<std::string>;

// Index of the first line equal to line, or -1.
long IndexOf(const Trace& trace, const std::string& line) {
    const auto found = std::find(trace.begin(), trace.end(), line);
    return found == trace.end() ? -1 : found - trace.begin();
}

class Series : public PlayFixture {
  protected:
    // Plays a whole series; play i (0-based) is found at the first click
    // when i < first_click_finds, otherwise after one miss.
    Trace PlaySeries(int first_click_finds) {
        for (int play = 0; play < 5; ++play) {
            DealAndOpen({2, 4, 1, 5, 3}, 2);
            if (play >= first_click_finds) {
                ClickAndSettle(WrongPosition());
            }
            game.OnPlaceClick(TargetPosition());
            SettleUntilNextDeal();
        }
        EXPECT_FALSE(game.Busy());
        return frontend.TakeTrace();
    }
};

TEST_F(Series, RatesTheSeriesByItsFirstClickFinds) {
    const struct {
        int hits;
        const char* praise;
        const char* advice;
    } cases[] = {
        {5, "オール正解なんてスゴイ！", "記憶力バツグンですね！！"},
        {4, "かなり記憶力が良さそう！", "さらなる精進を！"},
        {3, "まずまずのレベルですね。", "次回はもっと上を狙おう！"},
        {2, "まずまずのレベルですね。", "次回はもっと上を狙おう！"},
        {1, "うーん、苦しんでますねえ…。", "もう少し頑張りましょう！"},
        {0, "すべて不正解なんてスゴイ！", "…次回は頑張ってね。(^^;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hits);
        const Trace trace = PlaySeries(c.hits);
        const std::string rating =
            std::string("message 全プレイ終了。\r\nおつかれさまでした！\r\n \r\n") + c.praise +
            "\r\n" + c.advice;
        ASSERT_GE(trace.size(), 7u);
        ASSERT_EQ(trace.back(), rating);
        // The menus open again, 800 ms pass, the cue sounds, then the rating.
        const std::size_t n = trace.size();
        EXPECT_EQ(trace[n - 2], "cue k03.wav");
        EXPECT_EQ(trace[n - 3], "pause 800");
        EXPECT_EQ(
            (Trace(trace.end() - 7, trace.end() - 3)),
            (Trace{"mnuSTART enabled", "mnuGARA enabled", "mnuKAZU enabled", "mnuSPEED enabled"}));
        EXPECT_EQ(
            std::count(trace.begin(), trace.end(), "message １プレイ終了。\r\n次も頑張って！"), 4);
        EXPECT_EQ(frontend.CounterText(Counter::FirstTryFinds), std::to_string(c.hits));
        EXPECT_EQ(frontend.CounterText(Counter::Plays), "5");
        EXPECT_EQ(game.State().PlayNumber, 0);
        EXPECT_EQ(game.State().Hits, 0);
    }
}

TEST_F(Series, EachNewPlayEmptiesTheBoardAndCountsItself) {
    const Trace trace = PlaySeries(2);
    for (int play = 1; play <= 5; ++play) {
        SCOPED_TRACE(play);
        const long counted = IndexOf(trace, "L2 " + std::to_string(play));
        ASSERT_GE(counted, 7);
        // Target place and all five table places are emptied just before.
        EXPECT_EQ((Trace(trace.begin() + counted - 7, trace.begin() + counted - 1)),
                  (Trace{"Pic0 P07", "Pic1 P06", "Pic2 P06", "Pic3 P06", "Pic4 P06", "Pic5 P06"}));
        // L1 shows the first-click finds so far: plays 1 and 2 found at once.
        EXPECT_EQ(trace[static_cast<std::size_t>(counted - 1)],
                  "L1 " + std::to_string(std::min(play - 1, 2)));
    }
}

TEST_F(Series, CountersKeepTheirLastNumbersUntilTheNextSeriesStarts) {
    EXPECT_EQ(frontend.CounterText(Counter::FirstTryFinds), "");  // blank before the first series
    EXPECT_EQ(frontend.CounterText(Counter::Plays), "");
    PlaySeries(3);
    EXPECT_EQ(frontend.CounterText(Counter::FirstTryFinds), "3");
    EXPECT_EQ(frontend.CounterText(Counter::Plays), "5");
    EXPECT_TRUE(frontend.MenuEnabled(Menu::Start));

    QueueDeal({1, 2, 3, 4, 5});
    game.OnStartCommand();
    EXPECT_EQ(frontend.CounterText(Counter::FirstTryFinds), "0");
    EXPECT_EQ(frontend.CounterText(Counter::Plays), "1");
    EXPECT_EQ(game.State().PlayNumber, 1);
    EXPECT_FALSE(frontend.MenuEnabled(Menu::Start));
    EXPECT_FALSE(frontend.MenuEnabled(Menu::FaceSet));
    EXPECT_TRUE(frontend.MenuEnabled(Menu::Exit));
    EXPECT_TRUE(frontend.MenuEnabled(Menu::Help));
}

TEST_F(Series, WarnsOnlyWhenTheFindTookEveryPossibleGuess) {
    struct Case {
        std::int16_t cards;
        int misses;
        bool warns;
    };
    const Case cases[] = {
        {1, 2, true}, {1, 1, false}, {2, 3, true},  {2, 2, false},
        {3, 4, true}, {3, 3, false}, {3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cards " << c.cards << " misses " << c.misses);
        RecordingFrontend fresh_frontend;
        Game fresh_game(fresh_frontend);
        fresh_game.OnLoad();
        fresh_game.MutableState().CardsSetting = c.cards;
        const int n = CardsInPlay(c.cards);
        const int moves = n == 3 ? 6 : n == 4 ? 8 : 9;
        // Deal 1..5 in order; every move swaps the two rightmost places, so
        // the target value 1 stays at position 1.
        fresh_frontend.QueueDraws(5, {1, 2, 3, 4});
        for (int m = 0; m < moves; ++m) {
            fresh_frontend.QueueDraws(n, {n - 1, n});
        }
        fresh_frontend.QueueDraws(n, {1});
        fresh_game.OnStartCommand();
        fresh_frontend.FinishAllWaits();
        ASSERT_EQ(fresh_game.State().Accepting, 1);
        fresh_frontend.TakeTrace();
        // Miss from the right end leftwards, then find at 1.
        for (int i = 0; i < c.misses; ++i) {
            fresh_game.OnPlaceClick(n - i);
            fresh_frontend.FinishAllWaits();
        }
        EXPECT_EQ(fresh_game.State().Misses, c.misses);
        fresh_game.OnPlaceClick(1);
        fresh_frontend.FinishWaitsUntilLine("pause 300");
        const Trace trace = fresh_frontend.TakeTrace();
        const long warning = IndexOf(trace, "message ちょっと…かかりすぎ！");
        ASSERT_EQ(warning >= 1, c.warns);
        if (c.warns) {
            EXPECT_EQ(trace[static_cast<std::size_t>(warning - 1)], "cue k03.wav");
            // After the find is announced and before the table is revealed.
            EXPECT_LT(IndexOf(trace, "prompt hidden"), warning);
            EXPECT_LT(warning, IndexOf(trace, "L1 0"));
        }
        // The reveal shows exactly the places in play, after one cue.
        const long reveal = IndexOf(trace, "L1 " + std::to_string(fresh_game.State().Hits)) + 1;
        ASSERT_GE(reveal, 1) << "no count shown after the find";
        ASSERT_LT(reveal + n + 1, static_cast<long>(trace.size()));
        EXPECT_EQ(trace[static_cast<std::size_t>(reveal)], "cue k00.wav");
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(trace[static_cast<std::size_t>(reveal + k)].substr(0, 5),
                      "Pic" + std::to_string(k) + " ");
        }
        EXPECT_EQ(trace[static_cast<std::size_t>(reveal + n + 1)], "pause 300");
    }
}

TEST_F(Series, IgnoresClicksThatAreNoGuesses) {
    // Before the first play: the table is closed.
    ClickAndSettle(1);
    EXPECT_TRUE(frontend.Trace().empty());

    DealAndOpen({1, 2, 3, 4, 5}, 3);  // three cards; target value 3 at position 3
    frontend.TakeTrace();
    // Places beyond the card count take no guess.
    ClickAndSettle(4);
    ClickAndSettle(5);
    EXPECT_TRUE(frontend.Trace().empty());

    // A wrong guess shows the face, buzzes and bars the place.
    game.OnPlaceClick(1);
    EXPECT_EQ(frontend.TakeTrace(),
              (Trace{"cue k00.wav", "Pic1 P08", "cue k02.wav", "message ハズレ！"}));
    frontend.FinishWait();
    EXPECT_EQ(game.State().Tried(1), 1);
    EXPECT_EQ(game.State().Misses, 1);
    EXPECT_EQ(game.State().Accepting, 1);
    ClickAndSettle(1);
    EXPECT_TRUE(frontend.Trace().empty());

    // While a message is open, nothing else is taken.
    game.OnPlaceClick(2);
    ASSERT_EQ(frontend.CurrentWaitKind(), WaitKind::Message);
    const std::size_t before = frontend.Trace().size();
    game.OnPlaceClick(3);
    game.OnStartCommand();
    game.OnSettingsItem(SettingsMenu::Faces, 1);
    EXPECT_EQ(frontend.Trace().size(), before);
    frontend.FinishAllWaits();
    EXPECT_EQ(game.State().Misses, 2);
}

TEST_F(Series, APlaceBarredInOnePlayTakesGuessesInTheNext) {
    DealAndOpen({1, 2, 3, 4, 5}, 3);
    ClickAndSettle(1);  // miss: bars 1
    game.OnPlaceClick(3);
    SettleUntilNextDeal();
    EXPECT_EQ(game.State().Tried(1), 1);
    DealAndOpen({2, 1, 3, 4, 5}, 1);  // the target is now at 1
    EXPECT_EQ(game.State().Tried(1), 0);
    EXPECT_EQ(game.State().Misses, 0);
    EXPECT_EQ(game.State().PlayNumber, 2);
    frontend.TakeTrace();
    game.OnPlaceClick(1);
    EXPECT_EQ(frontend.Trace().front(), "cue k00.wav");
}

// Every card count: each missed place takes no further guess in its play, and
// all of them take guesses again in the next one, up to the rightmost.
class BarredPlaces : public PlayFixture, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(BarredPlaces, StayShutForTheirPlayAndOpenAgainInTheNext) {
    UseSettings(GetParam(), 3, 1);
    const int n = Cards();
    DealAndOpen({1, 2, 3, 4, 5}, 1);
    ASSERT_EQ(TargetPosition(), 1);
    for (int k = 2; k <= n; ++k) {
        ClickAndSettle(k);
        ASSERT_EQ(game.State().Tried(k), 1) << "place " << k << " was not barred";
    }
    EXPECT_EQ(game.State().Misses, n - 1);
    frontend.TakeTrace();
    for (int k = 2; k <= n; ++k) {
        ClickAndSettle(k);
    }
    EXPECT_EQ(frontend.TakeTrace(), Trace{}) << "a barred place took a guess";

    game.OnPlaceClick(1);
    SettleUntilNextDeal();
    // The next play's target lies at the rightmost place, barred until now.
    DealAndOpen({5, 4, 3, 2, 1}, n);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(game.State().Tried(k), 0) << "place " << k << " still barred";
    }
    frontend.TakeTrace();
    game.OnPlaceClick(n);
    const Trace trace = frontend.TakeTrace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[2], "cue k01.wav") << "the first click at the freed place is no find";
}

INSTANTIATE_TEST_SUITE_P(ThreeFourAndFiveCards, BarredPlaces, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace porukamin::testing
