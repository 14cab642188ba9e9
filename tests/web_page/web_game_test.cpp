/*
 * Plays the web game without a browser: the tests call WebGame the way the page's script would,
 * with keys, clicks, menu ids and ended waits, and then read the result from the shared FakePage.
 * The fixture clears that page before each test, and Load then builds the game, which draws on it.
 * The game goes on only when a wait is ended, so RunUntil stands in for passing time. Tests that
 * loop over cases clear the page and load again for each case. What happened is judged by the
 * page's state, by the trace lines and by the record of calls.
 */
#include "web/web_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_page.h"
#include "game/texts.h"
#include "shared/builtin_catalogs.h"
#include "web/page_markup.h"

namespace porukamin::web {
namespace {

using porukamin::testing::FakePage;
using porukamin::testing::Page;
using porukamin::testing::ResetPage;

// The lines a traced game must end with after mnuEND; the pair is expected twice.
const std::vector<std::string> kEndLines{"stop sound", "close window", "stop sound",
                                         "close window"};

class WebGameTest : public ::testing::Test {
  public:
    WebGameTest() { ResetPage(); }

    void Load(bool traced = true, const std::vector<std::string>& languages = {}) {
        // The new game is built before the assignment destroys the old one. A test that needs the
        // old game gone first resets game_ itself.
        game_ = std::make_unique<WebGame>(traced, languages);
    }

    // Ends the page's waits one by one, as the browser would, until done
    // holds; false when the game stopped waiting first.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit keeps a game that goes on starting waits from hanging the test; after 500
        // ended waits the result is false too. As done is asked first, a condition that already
        // holds ends no wait.
        for (int step = 0; step < 500; ++step) {
            if (done()) {
                return true;
            }
            const std::optional<int> wait = Page().TakeNextWait();
            if (!wait) {
                return false;
            }
            game_->OnWaitEnded(*wait);
        }
        return false;
    }

    // The prompt alone is not enough, since a pause or a message may still be open beside it. With
    // neither left, RunUntil could not go further, so only a guess or a command moves the game on.
    static bool AwaitsGuess() {
        return Page().prompt_visible && Page().pauses.empty() && !Page().message;
    }
    static bool MessageOpen() { return Page().message.has_value(); }

    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& traced : Page().trace) {
            // The whole line has to match, not just its start.
            n += traced == line ? 1 : 0;
        }
        return n;
    }

    // The order differs from OnKey's, so that tests can leave out the rarer flags. The last
    // argument, false here, is true for keys pressed while in the menu bar.
    KeyOutcome Key(const char* key, bool repeat = false, bool shift = false,
                   bool modified = false) {
        return game_->OnKey(key, shift, modified, repeat, false);
    }

    // Everything a player can do but 終了 and answering a message.
    void TryEverything() {
        // These must be Taken even when the game ignores them, so that the browser does not act on
        // them instead.
        for (const char* key : {"1", "F2", "F10", "Tab"}) {
            EXPECT_EQ(Key(key), KeyOutcome::Taken) << key;
        }
        // Sent as a repeat, because a fresh Enter would answer an open message.
        EXPECT_EQ(Key("Enter", true), KeyOutcome::Taken);
        game_->OnMouseDown();
        game_->OnPlaceClick(2);
        game_->OnMenuItem("mnuSTART");
        game_->OnMenuItem("mnuASOBI");
        game_->OnMenuItem("mnuSOKU2");
    }

    std::unique_ptr<WebGame> game_;
};

TEST(PageKeys, AreTheDesktopsKeys) {
    struct Case {
        const char* key;
        bool shift;
        // Empty when the key is not one of the game's.
        std::optional<GameKey> game_key;
        int digit;
        bool modified = false;
    };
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
        {"Escape", false, GameKey::Dismiss, 0},
        {"12", false, std::nullopt, 0},
        // With Ctrl, Alt or Meta a key is the browser's (its zoom, say).
        {"Enter", false, std::nullopt, 0, true},
        {"1", false, std::nullopt, 0, true},
        {"Tab", true, std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so the function must also write 0 for keys that
        // are not digits.
        int digit = -1;
        EXPECT_EQ(GameKeyOf(c.key, c.shift, c.modified, digit), c.game_key) << '"' << c.key << '"';
        EXPECT_EQ(digit, c.digit) << '"' << c.key << '"';
    }
}

TEST_F(WebGameTest, EveryMenuIdOfThePageReachesItsCommand) {
    struct Case {
        const char* id;
        const char* line;  // the trace line it leads to; none: nothing happens
    };
    const Case cases[] = {
        {"mnuE1", "message 「ｲﾗｽﾄ」に変更しました。"},
        {"mnuMAI2", "message 「５枚」に変更しました。"},
        {"mnuSOKU0", "message 「遅め」に変更しました。"},
        {"mnuASOBI", "message ☆☆☆☆ このｹﾞｰﾑの遊び方 ☆☆☆☆"},
        {"mnuVER", "message The Card Game Application"},
        {"mnuSTART", "mnuSTART disabled"},
        {"mnuEND", "close window"},
        {"mnuGARA", nullptr},
        {"mnuMAI3", nullptr},
        {"mnuE", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ResetPage();
        Load();
        // Drops whatever loading traced, so that only lines caused by the menu id are left.
        Page().trace.clear();
        game_->OnMenuItem(c.id);
        if (c.line == nullptr) {
            EXPECT_TRUE(Page().trace.empty());
            continue;
        }
        ASSERT_FALSE(Page().trace.empty());
        bool found = false;
        for (const std::string& line : Page().trace) {
            // True when the line starts with the expected text, so a long message can be named by
            // its beginning.
            found = found || line.rfind(c.line, 0) == 0;
        }
        EXPECT_TRUE(found) << Page().trace.front();
    }
}

TEST_F(WebGameTest, DropsInputDuringAChainAndKeepsNoneForLater) {
    Load();
    game_->OnMenuItem("mnuSTART");
    ASSERT_FALSE(Page().pauses.empty());
    Page().calls.clear();
    const std::size_t traced = Page().trace.size();

    TryEverything();
    ASSERT_TRUE(RunUntil(MessageOpen));
    // Cleared again once the message is open, so that any call found afterwards comes from the
    // input and not from the game's own progress.
    Page().calls.clear();
    TryEverything();
    EXPECT_TRUE(Page().calls.empty());
    EXPECT_EQ(Page().menu_bar_toggles, 0);

    ASSERT_TRUE(RunUntil(AwaitsGuess));
    EXPECT_GT(Page().trace.size(), traced);
    // A start or an answer kept for later could bring this message up a second time.
    EXPECT_EQ(Count("message ゲームをスタートします。\\r\\nちゃんと記憶できましたか？"), 1);
    // TryEverything chose mnuSOKU2 twice, once in the pause and once with the message open;
    // neither may have changed the speed.
    EXPECT_EQ(Count("mnuSOKU(2) checked"), 0);
    // No guess was taken: every place in play is still face down.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Page().art[k], "art/back.svg") << k;
    }
    // With at() a missing entry throws and fails the test, while operator[] would add a false one
    // and let it pass.
    EXPECT_FALSE(Page().enabled.at("mnuSTART"));
}

TEST_F(WebGameTest, ExitStopsAtAnyMomentWithNothingAfter) {
    struct Moment {
        const char* name;
        // Plays from the start command to the moment; false when it never came.
        std::function<bool(WebGameTest&)> reach;
    };
    const Moment moments[] = {
        {"during the first pause", [](WebGameTest&) { return true; }},
        {"with the memorise message open", [](WebGameTest& t) { return t.RunUntil(MessageOpen); }},
        {"during the moves",
         [](WebGameTest& t) {
             // The moves are told by a pause of 850 ms. Waiting for the message first keeps an
             // earlier pause of that length from counting.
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
             t.game_->OnPlaceClick(1);
             // No wait has to end in between: the click itself must open the message.
             return MessageOpen();
         }},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        ResetPage();
        Load();
        game_->OnMenuItem("mnuSTART");
        ASSERT_TRUE(moment.reach(*this));

        game_->OnMenuItem("mnuEND");
        EXPECT_TRUE(Page().ended);
        EXPECT_TRUE(Page().pauses.empty());
        EXPECT_FALSE(Page().message.has_value());
        // The tail is cut out by stepping back from the end, so a shorter trace has to stop the
        // test here.
        ASSERT_GE(Page().trace.size(), kEndLines.size());
        EXPECT_EQ(
            std::vector<std::string>(Page().trace.end() - kEndLines.size(), Page().trace.end()),
            kEndLines);

        // Late timers and answers of the page, and the player, find nothing.
        Page().calls.clear();
        const std::size_t traced = Page().trace.size();
        // The page may still report a wait that the exit cancelled, so every number from 0 to 199
        // is tried instead of one known number.
        for (int wait = 0; wait < 200; ++wait) {
            game_->OnWaitEnded(wait);
        }
        TryEverything();
        // A second exit must not trace the closing lines again.
        game_->OnMenuItem("mnuEND");
        EXPECT_TRUE(Page().calls.empty());
        EXPECT_EQ(Page().trace.size(), traced);
    }
}

TEST_F(WebGameTest, ARestartShowsThePageAsAFreshLoadDoes) {
    Load(false);
    // A copy, since Page() returns the shared object that the game goes on changing.
    const FakePage fresh = Page();

    game_->OnMenuItem("mnuMAI2");
    // Answers the message that confirms the new card count; while it is open the game would drop
    // the start command.
    ASSERT_TRUE(RunUntil([] { return !MessageOpen(); }));
    game_->OnMenuItem("mnuSTART");
    ASSERT_TRUE(RunUntil(AwaitsGuess));
    game_->OnMenuItem("mnuEND");
    // Shows that playing did change the page; otherwise the comparison after the restart would
    // prove nothing.
    ASSERT_FALSE(Page().ShowsTheSameAs(fresh));

    // The page is deliberately not reset here: the new game has to overwrite everything the old
    // one left. The old game goes first, so that it cannot touch the page after the new one has
    // drawn.
    game_.reset();
    Load(false);
    EXPECT_TRUE(Page().ShowsTheSameAs(fresh));
    EXPECT_TRUE(Page().pauses.empty());
    EXPECT_FALSE(Page().message.has_value());

    // And it plays with the settings of a fresh load: three cards.
    game_->OnMenuItem("mnuSTART");
    ASSERT_TRUE(RunUntil(AwaitsGuess));
    EXPECT_EQ(Page().art[3], "art/back.svg");
    // With the five cards chosen before the restart, place 4 would hold a card.
    EXPECT_EQ(Page().art[4], "");
}

TEST_F(WebGameTest, TracesOnlyWhenAskedWithLineBreaksSpelledOut) {
    Load(false);
    game_->OnMenuItem("mnuVER");
    EXPECT_TRUE(MessageOpen());
    EXPECT_TRUE(Page().trace.empty());

    game_.reset();
    ResetPage();
    Load(true);
    game_->OnMenuItem("mnuASOBI");
    ASSERT_EQ(Page().trace.size(), 2U);
    EXPECT_EQ(Page().trace[0], "prompt hidden");
    // The doubled backslashes stand for a visible backslash and letter in the trace, which keeps a
    // message of several lines on one trace line.
    EXPECT_EQ(Page().trace[1].rfind("message ☆☆☆☆ このｹﾞｰﾑの遊び方 ☆☆☆☆\\r\\n \\r\\nまず、", 0), 0U)
        << Page().trace[1];
    EXPECT_EQ(Page().trace[1].find('\r'), std::string::npos);
    // The box itself gets the text with its line breaks.
    EXPECT_NE(Page().message_text.find("☆☆☆☆\r\n \r\n"), std::string::npos);
}

TEST_F(WebGameTest, KeysPlayWithTheRingAndAClickHidesIt) {
    Load();
    EXPECT_EQ(Key("a"), KeyOutcome::Browser);
    // Escape is a key of the game, but without a message there is nothing to dismiss, so the
    // browser gets it.
    EXPECT_EQ(Key("Escape"), KeyOutcome::Browser);
    EXPECT_EQ(Key("F10"), KeyOutcome::Taken);
    EXPECT_EQ(Page().menu_bar_toggles, 1);
    // In the menu bar the bar walks itself; F10 leaves it.
    EXPECT_EQ(game_->OnKey("ArrowRight", false, false, false, true), KeyOutcome::Browser);
    EXPECT_EQ(game_->OnKey("F10", false, false, false, true), KeyOutcome::Taken);
    EXPECT_EQ(Page().menu_bar_toggles, 2);

    EXPECT_EQ(Key("F2"), KeyOutcome::Taken);
    // Input stays closed from the start command until the first wait that lets the player act,
    // here the guess.
    EXPECT_FALSE(game_->TakesInput());
    ASSERT_TRUE(RunUntil(AwaitsGuess));
    EXPECT_EQ(Page().ring, 1);
    EXPECT_EQ(Key("ArrowRight"), KeyOutcome::Taken);
    EXPECT_EQ(Page().ring, 2);
    game_->OnMouseDown();
    // Position 0 means that no ring shows.
    EXPECT_EQ(Page().ring, 0);

    // F2 while the guess is awaited deals nothing.
    const std::size_t traced = Page().trace.size();
    EXPECT_EQ(Key("F2"), KeyOutcome::Taken);
    EXPECT_EQ(Page().trace.size(), traced);

    // A digit guesses its place directly, with the ring hidden and without a press of Enter.
    EXPECT_EQ(Key("3"), KeyOutcome::Taken);
    EXPECT_TRUE(MessageOpen());
    EXPECT_NE(Page().art[3], "art/back.svg");
}

// While a message is open every key goes to the game: a fresh press of
// Return, Space or Escape answers it, once; a repeat or any other key of the
// game is kept from the browser (and from the box's button), and a key with
// Ctrl stays the browser's.
TEST_F(WebGameTest, KeysOnAnOpenMessageAnswerItOnlyByAFreshPress) {
    struct Case {
        const char* key;
        bool repeat;
        bool shift;
        bool modified;
        KeyOutcome outcome;
    };
    // One message stays open through all rows. Those with Taken are swallowed without an effect,
    // the others are left to the browser.
    const Case refused[] = {
        {"Enter", true, false, false, KeyOutcome::Taken},
        {" ", true, false, false, KeyOutcome::Taken},
        {"Escape", true, false, false, KeyOutcome::Taken},
        {"Tab", false, true, false, KeyOutcome::Taken},
        {"Tab", false, false, false, KeyOutcome::Taken},
        {"F2", false, false, false, KeyOutcome::Taken},
        {"2", false, false, false, KeyOutcome::Taken},
        {"F10", false, false, false, KeyOutcome::Taken},
        {"=", false, false, true, KeyOutcome::Browser},
        {"-", false, false, true, KeyOutcome::Browser},
        {"0", false, false, true, KeyOutcome::Browser},
        {"Enter", false, false, true, KeyOutcome::Browser},
        {"a", false, false, false, KeyOutcome::Browser},
    };
    for (const char* answer : {"Enter", " ", "Escape"}) {
        SCOPED_TRACE(answer);
        ResetPage();
        Load();
        game_->OnMenuItem("mnuVER");
        ASSERT_TRUE(MessageOpen());
        for (const Case& c : refused) {
            EXPECT_EQ(Key(c.key, c.repeat, c.shift, c.modified), c.outcome)
                << '"' << c.key << '"' << (c.repeat ? " repeat" : "");
        }
        EXPECT_TRUE(MessageOpen());
        EXPECT_EQ(Page().menu_bar_toggles, 0);
        // The game gives this outcome once for a message, so it also shows that none of the
        // refused keys was counted as the answer.
        EXPECT_EQ(Key(answer), KeyOutcome::AnswerMessage);
        // A second press before the box closed answers nothing more.
        EXPECT_EQ(Key(answer), KeyOutcome::Taken);
    }
}

// The page comes in Japanese; the game shows every text of it in the
// player's language before anything else.
TEST_F(WebGameTest, ShowsThePagesTextsInThePlayersLanguageFirst) {
    struct Case {
        std::vector<std::string> languages;
        std::string language;
        std::string title;
        std::string menu;
        std::string place_name;
    };
    // The first row shows that the order of the player's languages decides; an unknown language or
    // an empty list falls back to Japanese.
    const Case cases[] = {
        {{"en-US", "ja"}, "en", "Porukamin", "Start", "place 3: empty"},
        {{"ja", "en"}, "ja", "ﾎﾟﾙｶﾐﾝ", "ｹﾞｰﾑｽﾀｰﾄ", "場所 3：空き"},
        {{"fr"}, "ja", "ﾎﾟﾙｶﾐﾝ", "ｹﾞｰﾑｽﾀｰﾄ", "場所 3：空き"},
        {{}, "ja", "ﾎﾟﾙｶﾐﾝ", "ｹﾞｰﾑｽﾀｰﾄ", "場所 3：空き"},
    };
    for (const Case& c : cases) {
        ResetPage();
        Load(true, c.languages);
        EXPECT_EQ(Page().language, c.language);
        EXPECT_EQ(Page().title, c.title);
        EXPECT_EQ(Page().texts["mnuSTART"], c.menu);
        EXPECT_EQ(Page().texts["caption-text"], c.title);
        EXPECT_EQ(Page().texts["message-title"], c.title);
        EXPECT_EQ(Page().names[3], c.place_name);
        const auto label = std::make_pair(std::string("Pic3"), std::string("aria-label"));
        EXPECT_EQ(Page().attributes[label], c.place_name);
        // Every text of the markup is shown, the language last, before any
        // picture or wait.
        const std::vector<PageText> expected = PageTexts(SourceTexts());
        // One more for the show_language call; the check also keeps the indexing below inside the
        // list.
        ASSERT_GE(Page().calls.size(), expected.size() + 1);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(Page().calls[i], "show_text") << i;
        }
        EXPECT_EQ(Page().calls[expected.size()], "show_language");
    }
}

TEST_F(WebGameTest, PlaysInEnglishForAnEnglishPlayer) {
    Load(true, {"en-GB"});
    game_->OnMenuItem("mnuSTART");
    ASSERT_TRUE(RunUntil(MessageOpen));
    const std::vector<std::string> english{"en"};
    const std::string memorise = Shown(BuiltinCatalogFor(english)->Text(texts::kMemorize));
    // Makes sure that the catalog has a translation of its own; if it gave back the Japanese, the
    // next check would pass without any English shown.
    EXPECT_NE(memorise, Shown(texts::kMemorize));
    EXPECT_EQ(Page().message_text, memorise);
    ASSERT_TRUE(RunUntil(AwaitsGuess));
    // Only the fixed start is compared, so that the test does not depend on which card was dealt.
    EXPECT_EQ(Page().names[0].rfind("card to find: ", 0), 0U) << Page().names[0];
}

}  // namespace
}  // namespace porukamin::web
