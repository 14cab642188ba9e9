/*
 * Plays the web version of the game against the fake page, with no browser and no real time. A
 * test sends keys, clicks and commands to a WebGame, whose calls land in the shared FakePage.
 * RunUntil then ends the page's waits one at a time, feeding each back through OnWaitEnded, until
 * the game reaches the wanted moment. The tests cover the key table, input dropped while the game
 * is busy, exit at different moments, restart, tracing and the focus ring.
 */
#include "web/web_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_page.h"

namespace porukamin::web {
namespace {

using porukamin::testing::FakePage;
using porukamin::testing::Page;
using porukamin::testing::ResetPage;

// The last four trace lines expected after an exit. The stop and close pair is expected twice, so
// the order and the repetition both matter.
const std::vector<std::string> kEndLines{"stop sound", "close window", "stop sound",
                                         "close window"};

class WebGameTest : public ::testing::Test {
  public:
    // The fake page is one static object shared by the tests, so whatever an earlier test left
    // there has to go before a game is made.
    WebGameTest() { ResetPage(); }

    // On a second call the new game is constructed before the old one is destroyed. A test that
    // needs the old one gone first calls game_.reset() itself.
    void Load(bool traced = true) { game_ = std::make_unique<WebGame>(traced); }

    // Ends the page's waits one by one, as the browser would, until done
    // holds; false when the game stopped waiting first.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit turns a game that keeps starting new waits into a failed test instead of an
        // endless loop.
        for (int step = 0; step < 500; ++step) {
            if (done()) {
                return true;
            }
            const std::optional<int> wait = Page().TakeNextWait();
            if (!wait) {
                return false;
            }
            // The wait is already off the page here, so a pause or message that the game opens
            // during this call is not confused with the one just ended.
            game_->OnWaitEnded(*wait);
        }
        return false;
    }

    static bool AwaitsGuess() {
        // The prompt alone is not enough: a running pause or an open message means that the game
        // is still in the middle of something.
        return Page().prompt_visible && Page().pauses.empty() && !Page().message;
    }
    static bool MessageOpen() { return Page().message.has_value(); }

    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& traced : Page().trace) {
            n += traced == line ? 1 : 0;
        }
        return n;
    }

    // Everything a player can do but 終了.
    void TryEverything() {
        // The keys must be reported as handled even when the game ignores them, which is why their
        // results are checked here while the effects are left to the caller.
        EXPECT_TRUE(game_->OnKey("1", false, false));
        EXPECT_TRUE(game_->OnKey("F2", false, false));
        EXPECT_TRUE(game_->OnKey("F10", false, false));
        EXPECT_TRUE(game_->OnKey("Enter", false, false));
        game_->OnMouseDown();
        game_->OnPlaceClick(2);
        game_->OnCommand(Command::Start);
        game_->OnCommand(Command::HowToPlay);
        game_->OnSettingsItem(SettingsMenu::Speed, 2);
    }

    std::unique_ptr<WebGame> game_;
};

TEST(PageKeys, AreTheDesktopsKeys) {
    struct Case {
        const char* key;
        bool shift;
        std::optional<GameKey> game_key;
        int digit;
    };
    // Only 1 to 5 are digits of the game. "12" starts with a valid digit but must be refused, so
    // the whole key name has to match.
    const Case cases[] = {
        {"F2", false, GameKey::StartCommand, 0},
        {"F10", false, GameKey::MenuBar, 0},
        {"1", false, GameKey::Digit, 1},
        {"5", false, GameKey::Digit, 5},
        {"0", false, std::nullopt, 0},
        {"6", false, std::nullopt, 0},
        {"Tab", false, GameKey::Next, 0},
        {"Tab", true, GameKey::Previous, 0},
        {"ArrowRight", false, GameKey::Next, 0},
        {"ArrowDown", false, GameKey::Next, 0},
        {"ArrowLeft", false, GameKey::Previous, 0},
        {"ArrowUp", false, GameKey::Previous, 0},
        {" ", false, GameKey::Choose, 0},
        {"Enter", false, GameKey::Choose, 0},
        {"a", false, std::nullopt, 0},
        {"F5", false, std::nullopt, 0},
        {"Escape", false, std::nullopt, 0},
        {"12", false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that GameKeyOf sets the digit in each case, also to 0 for keys
        // that are no digit or unknown.
        int digit = -1;
        EXPECT_EQ(GameKeyOf(c.key, c.shift, digit), c.game_key) << '"' << c.key << '"';
        EXPECT_EQ(digit, c.digit) << '"' << c.key << '"';
    }
}

TEST_F(WebGameTest, DropsInputDuringAChainAndKeepsNoneForLater) {
    Load();
    game_->OnCommand(Command::Start);
    ASSERT_FALSE(Page().pauses.empty());
    Page().calls.clear();
    const std::size_t traced = Page().trace.size();

    // Input comes twice, first during a pause and then with the message open. RunUntil itself
    // causes page calls, so only the second round can be checked by an empty call list. The first
    // shows in the toggle count and the trace below.
    TryEverything();
    ASSERT_TRUE(RunUntil(MessageOpen));
    Page().calls.clear();
    TryEverything();
    EXPECT_TRUE(Page().calls.empty());
    EXPECT_EQ(Page().menu_bar_toggles, 0);

    ASSERT_TRUE(RunUntil(AwaitsGuess));
    EXPECT_GT(Page().trace.size(), traced);
    // A Start that had been kept for later would have brought this message a second time, and a
    // kept speed choice would have left the line checked next.
    EXPECT_EQ(Count("message ゲームをスタートします。\\r\\nちゃんと記憶できましたか？"), 1);
    EXPECT_EQ(Count("mnuSOKU(2) checked"), 0);
    // No guess was taken: every place in play is still face down.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Page().art[k], "art/back.svg") << k;
    }
    // Start stays disabled while a game is under way.
    EXPECT_FALSE(Page().enabled.at("mnuSTART"));
}

TEST_F(WebGameTest, ExitStopsAtAnyMomentWithNothingAfter) {
    struct Moment {
        const char* name;
        std::function<bool(WebGameTest&)> reach;
    };
    const Moment moments[] = {
        {"during the first pause", [](WebGameTest&) { return true; }},
        {"with the memorise message open", [](WebGameTest& t) { return t.RunUntil(MessageOpen); }},
        {"during the moves",
         [](WebGameTest& t) {
             // The first RunUntil stops with the message still open, and the second one ends it.
             // The moves are recognised by a next pause of 850 ms.
             return t.RunUntil(MessageOpen) && t.RunUntil([] {
                 return !Page().pauses.empty() && Page().pauses.begin()->second == 850;
             });
         }},
        {"while a guess is awaited", [](WebGameTest& t) { return t.RunUntil(AwaitsGuess); }},
        {"with a guess's message open",
         [](WebGameTest& t) {
             if (!t.RunUntil(AwaitsGuess)) {
                 return false;
             }
             // Hit or miss, the guess is expected to open its message at once, with no wait to end
             // first.
             t.game_->OnPlaceClick(1);
             return MessageOpen();
         }},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        ResetPage();
        Load();
        game_->OnCommand(Command::Start);
        ASSERT_TRUE(moment.reach(*this));

        game_->OnCommand(Command::Exit);
        EXPECT_TRUE(Page().ended);
        EXPECT_TRUE(Page().pauses.empty());
        EXPECT_FALSE(Page().message.has_value());
        ASSERT_GE(Page().trace.size(), kEndLines.size());
        EXPECT_EQ(
            std::vector<std::string>(Page().trace.end() - kEndLines.size(), Page().trace.end()),
            kEndLines);

        // Late timers and answers of the page, and the player, find nothing.
        Page().calls.clear();
        const std::size_t traced = Page().trace.size();
        // Stands for browser timers that fire after the exit. The game must ignore each of these
        // numbers, whether or not it ever handed them out.
        for (int wait = 0; wait < 200; ++wait) {
            game_->OnWaitEnded(wait);
        }
        TryEverything();
        game_->OnCommand(Command::Exit);
        EXPECT_TRUE(Page().calls.empty());
        EXPECT_EQ(Page().trace.size(), traced);
    }
}

TEST_F(WebGameTest, ARestartShowsThePageAsAFreshLoadDoes) {
    Load(false);
    // Page() returns a reference, so this has to be a copy. Otherwise the page would later be
    // compared with itself.
    const FakePage fresh = Page();

    game_->OnSettingsItem(SettingsMenu::CardCount, 2);
    // Ends a message if the new card count opened one, and returns at once if not.
    ASSERT_TRUE(RunUntil([] { return !MessageOpen(); }));
    game_->OnCommand(Command::Start);
    ASSERT_TRUE(RunUntil(AwaitsGuess));
    game_->OnCommand(Command::Exit);
    // Makes sure that the page really differs by now, or the comparison after the restart would
    // prove nothing.
    ASSERT_FALSE(Page().ShowsTheSameAs(fresh));

    // The page is deliberately not reset here, so the new game has to repaint everything that the
    // old one changed.
    game_.reset();
    Load(false);
    EXPECT_TRUE(Page().ShowsTheSameAs(fresh));
    EXPECT_TRUE(Page().pauses.empty());
    EXPECT_FALSE(Page().message.has_value());

    // And it plays with the settings of a fresh load: three cards.
    game_->OnCommand(Command::Start);
    ASSERT_TRUE(RunUntil(AwaitsGuess));
    EXPECT_EQ(Page().art[3], "art/back.svg");
    // An empty picture marks a place out of play, so a card count kept from the old game would
    // show up here.
    EXPECT_EQ(Page().art[4], "");
}

TEST_F(WebGameTest, TracesOnlyWhenAskedWithLineBreaksSpelledOut) {
    Load(false);
    game_->OnCommand(Command::Version);
    EXPECT_TRUE(MessageOpen());
    EXPECT_TRUE(Page().trace.empty());

    game_.reset();
    ResetPage();
    Load(true);
    game_->OnCommand(Command::HowToPlay);
    // The prompt is hidden before the message opens, and nothing else may be traced.
    ASSERT_EQ(Page().trace.size(), 2U);
    EXPECT_EQ(Page().trace[0], "prompt hidden");
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // line begins with the text.
    EXPECT_EQ(Page().trace[1].rfind("message ☆☆☆☆ このｹﾞｰﾑの遊び方 ☆☆☆☆\\r\\n \\r\\nまず、", 0), 0U)
        << Page().trace[1];
    EXPECT_EQ(Page().trace[1].find('\r'), std::string::npos);
    // The box itself gets the text with its line breaks.
    EXPECT_NE(Page().message_text.find("☆☆☆☆\r\n \r\n"), std::string::npos);
}

TEST_F(WebGameTest, KeysPlayWithTheRingAndAClickHidesIt) {
    Load();
    // False tells the caller that the key isn't one of the game's.
    EXPECT_FALSE(game_->OnKey("a", false, false));
    EXPECT_TRUE(game_->OnKey("F10", false, false));
    EXPECT_EQ(Page().menu_bar_toggles, 1);

    EXPECT_TRUE(game_->OnKey("F2", false, false));
    EXPECT_TRUE(game_->Busy());
    ASSERT_TRUE(RunUntil(AwaitsGuess));
    // F2 already counts as using the keyboard, so the ring stands at place 1 without another key.
    // The arrow therefore moves it to 2 instead of merely showing it.
    EXPECT_EQ(Page().ring, 1);
    EXPECT_TRUE(game_->OnKey("ArrowRight", false, false));
    EXPECT_EQ(Page().ring, 2);
    game_->OnMouseDown();
    // Position 0 means that no ring is shown.
    EXPECT_EQ(Page().ring, 0);

    // A digit names its place directly, so it guesses even while the ring is hidden.
    EXPECT_TRUE(game_->OnKey("3", false, false));
    EXPECT_TRUE(MessageOpen());
    EXPECT_NE(Page().art[3], "art/back.svg");
}

}  // namespace
}  // namespace porukamin::web
