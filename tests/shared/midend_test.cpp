// The midend: which of the player's inputs count at which moment, checked
// against the rules of a series over whole games, with a front end whose
// waits end later (as an event loop ends them) and one that ends every wait
// inside its call.

#include "shared/midend.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/texts.h"
#include "recording_frontend.h"
#include "shared/midend_probe.h"

namespace porukamin {
namespace {

using testing::RecordingFrontend;
using testing::WaitKind;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The midend on a recording front end, with the game's draws from a fixed
// seed, as a front end drives it: every verdict is carried out (a message
// the midend lets a key answer is closed, as its box would close).
class MidendFixture : public ::testing::Test {
  protected:
    MidendFixture() {
        frontend.UseGenerator([this] { return std::uniform_real_distribution<>(0, 1)(draws_); });
        frontend.KeepWholeTrace(false);
        midend.Load();
    }

    // Carries out what the midend answered.
    void Follow(Verdict verdict) {
        if (verdict == Verdict::AnswerMessage) {
            ASSERT_TRUE(frontend.Waiting());
            ASSERT_EQ(frontend.CurrentWaitKind(), WaitKind::Message);
            frontend.FinishWait();
        }
    }

    Verdict Press(GameKey key, int digit = 0, bool repeat = false) {
        const Verdict verdict = midend.Key({key, digit, repeat});
        Follow(verdict);
        return verdict;
    }

    // Ends pauses until the game waits on a message (or on nothing).
    void RunToMessageOrIdle() {
        frontend.FinishWaitsWhile([this] { return frontend.CurrentWaitKind() == WaitKind::Pause; });
    }

    // Plays on from the start of a series until a guess is awaited.
    void StartAndAwaitGuess() {
        ASSERT_EQ(Press(GameKey::StartCommand), Verdict::Done);
        frontend.FinishWaitsWhile([this] { return !midend.GuessAwaited(); });
        ASSERT_TRUE(midend.GuessAwaited());
    }

    int TargetPosition() const {
        const GameState& s = midend.State();
        for (int k = 1; k <= CardsInPlay(s.CardsSetting); ++k) {
            if (s.Slot(k) == s.TargetValue) {
                return k;
            }
        }
        return 0;
    }

    // A table place in play, face down and not tried, that is not the target.
    int WrongPosition() const {
        const GameState& s = midend.State();
        for (int k = 1; k <= CardsInPlay(s.CardsSetting); ++k) {
            if (s.Slot(k) != s.TargetValue && s.Tried(k) == 0) {
                return k;
            }
        }
        return 0;
    }

    // Carries out a click on the open message's OK button, its press
    // begun at the moment given, after the one before.
    Verdict ClickMessage(std::int64_t press_at, int clicks) {
        now = press_at;
        const Verdict pressed = midend.Input({WindowInput::Aim::Message, true, clicks});
        if (pressed == Verdict::Drop) {
            return pressed;
        }
        const Verdict verdict = midend.MessageClick(clicks);
        Follow(verdict);
        return verdict;
    }

    std::mt19937 draws_{7};
    RecordingFrontend frontend;
    int changes = 0;
    std::int64_t now = 1'000'000;  // the midend's clock, in ms
    Midend midend{frontend, [this] { ++changes; }, {},
                  nullptr,  SourceTexts(),         [this] { return now; }};
};

// ---- Single moments -----------------------------------------------------

TEST_F(MidendFixture, F2AndTheStartCommandDealNothingWhileAGuessIsAwaited) {
    StartAndAwaitGuess();
    const std::string before(frontend.LastLine());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Press(GameKey::StartCommand), Verdict::Done);  // F2 is the game's key
        EXPECT_EQ(midend.Command({MenuCommand::Kind::Start}), Verdict::Drop);
    }
    EXPECT_EQ(midend.State().PlayNumber, 1);
    EXPECT_FALSE(midend.Busy());
    EXPECT_EQ(frontend.LastLine(), before);
    EXPECT_FALSE(midend.Enabled({MenuCommand::Kind::Start}));
}

TEST_F(MidendFixture, F2DealsNothingRightAfterTheHelpOrVersionBox) {
    StartAndAwaitGuess();
    for (const auto kind : {MenuCommand::Kind::HowToPlay, MenuCommand::Kind::Version}) {
        ASSERT_EQ(midend.Command({kind}), Verdict::Done);
        ASSERT_TRUE(midend.MessageOpen());
        ASSERT_EQ(Press(GameKey::Choose), Verdict::AnswerMessage);
        EXPECT_EQ(Press(GameKey::StartCommand), Verdict::Done);
        EXPECT_EQ(midend.State().PlayNumber, 1);
        EXPECT_TRUE(midend.GuessAwaited());
    }
}

TEST_F(MidendFixture, TheCoreRefusesADisabledCommandWhoeverSendsIt) {
    StartAndAwaitGuess();
    MidendProbe::GameOf(midend).OnStartCommand();
    MidendProbe::GameOf(midend).OnSettingsItem(SettingsMenu::Speed, 2);
    EXPECT_EQ(midend.State().PlayNumber, 1);
    EXPECT_EQ(midend.State().SpeedSetting, 1);
    EXPECT_FALSE(midend.Busy());
}

TEST_F(MidendFixture, SettingsCountOnlyBetweenSeries) {
    EXPECT_EQ(midend.Command(MenuCommand::Item(SettingsMenu::CardCount, 2)), Verdict::Done);
    EXPECT_EQ(midend.MessageText(), Shown(texts::kCardsChanged[2]));
    EXPECT_EQ(midend.Command(MenuCommand::Item(SettingsMenu::Speed, 2)), Verdict::Drop);
    ASSERT_EQ(Press(GameKey::Choose), Verdict::AnswerMessage);
    EXPECT_EQ(midend.State().CardsSetting, 3);
    EXPECT_EQ(midend.Command(MenuCommand::Item(SettingsMenu::Speed, 3)), Verdict::Drop);
    StartAndAwaitGuess();
    EXPECT_EQ(midend.Command(MenuCommand::Item(SettingsMenu::Faces, 1)), Verdict::Drop);
    EXPECT_EQ(midend.State().FaceSetting, 1);
}

// One long press of Return after a find: only a key that went down while a
// message was shown answers it.
TEST_F(MidendFixture, AHeldReturnAnswersOnlyTheMessageItWasPressedFor) {
    StartAndAwaitGuess();
    ASSERT_EQ(midend.PlaceClick(TargetPosition()), Verdict::Done);
    ASSERT_EQ(midend.MessageText(), Shown(texts::kFirstTryFind));
    ASSERT_EQ(Press(GameKey::Choose), Verdict::AnswerMessage);
    RunToMessageOrIdle();
    ASSERT_EQ(midend.MessageText(), Shown(texts::kPlayOver));
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Press(GameKey::Choose, 0, true), Verdict::Drop);
    }
    EXPECT_EQ(midend.MessageText(), Shown(texts::kPlayOver));
    ASSERT_EQ(Press(GameKey::Choose), Verdict::AnswerMessage);
    RunToMessageOrIdle();
    ASSERT_TRUE(StartsWith(midend.MessageText(), "ゲームをスタートします。"));
    EXPECT_EQ(Press(GameKey::Dismiss, 0, true), Verdict::Drop);
    EXPECT_EQ(Press(GameKey::Choose, 0, true), Verdict::Drop);
    EXPECT_TRUE(midend.MessageOpen());
}

TEST_F(MidendFixture, AMessageIsAnsweredOnceHoweverOftenTheKeyIsPressed) {
    ASSERT_EQ(midend.Command({MenuCommand::Kind::HowToPlay}), Verdict::Done);
    // The box closes from the event loop, a moment after the key.
    EXPECT_EQ(midend.Key({GameKey::Choose}), Verdict::AnswerMessage);
    EXPECT_EQ(midend.Key({GameKey::Choose}), Verdict::Drop);
    EXPECT_EQ(midend.Key({GameKey::Dismiss}), Verdict::Drop);
    frontend.FinishWait();
    EXPECT_FALSE(midend.MessageOpen());
    EXPECT_FALSE(frontend.Waiting());
}

TEST_F(MidendFixture, KeysOnAnOpenMessageNeverReachTheTable) {
    StartAndAwaitGuess();
    const int wrong = TargetPosition() == 1 ? 2 : 1;
    ASSERT_EQ(midend.PlaceClick(wrong), Verdict::Done);
    ASSERT_EQ(midend.MessageText(), Shown(texts::kMiss));
    const int misses = midend.State().Misses;
    for (const KeyPress press : {KeyPress{GameKey::Digit, TargetPosition()},
                                 KeyPress{GameKey::Next}, KeyPress{GameKey::Previous},
                                 KeyPress{GameKey::StartCommand}, KeyPress{GameKey::MenuBar}}) {
        EXPECT_EQ(midend.Key(press), Verdict::Drop);
    }
    EXPECT_EQ(midend.PlaceClick(TargetPosition()), Verdict::Drop);
    EXPECT_EQ(midend.State().Misses, misses);
    EXPECT_TRUE(midend.MessageOpen());
    EXPECT_EQ(midend.Key({GameKey::Choose, 0, false, KeyPress::Where::Message}),
              Verdict::AnswerMessage);
}

TEST_F(MidendFixture, KeysOfABoxTheGameDoesNotWaitOnAreLeftToIt) {
    EXPECT_EQ(midend.Key({GameKey::Choose, 0, false, KeyPress::Where::Message}), Verdict::Pass);
    EXPECT_EQ(midend.Key({GameKey::Dismiss}), Verdict::Pass);
    EXPECT_EQ(midend.Key({GameKey::MenuBar}), Verdict::OpenMenuBar);
    EXPECT_EQ(midend.Key({GameKey::Choose, 0, false, KeyPress::Where::MenuBar}), Verdict::Pass);
}

TEST_F(MidendFixture, AfterTheCloseEveryInputIsDropped) {
    StartAndAwaitGuess();
    midend.Close();
    EXPECT_EQ(frontend.LastLine(), "close window");
    const int calls = changes;
    EXPECT_EQ(midend.Command({MenuCommand::Kind::Start}), Verdict::Drop);
    EXPECT_EQ(midend.Command({MenuCommand::Kind::Exit}), Verdict::Drop);
    EXPECT_EQ(midend.PlaceClick(TargetPosition()), Verdict::Drop);
    EXPECT_EQ(midend.Key({GameKey::Digit, 1}), Verdict::Drop);
    EXPECT_EQ(midend.Input({WindowInput::Aim::Table, true}), Verdict::Drop);
    EXPECT_EQ(midend.Input({WindowInput::Aim::ExitCommand, true}), Verdict::Drop);
    EXPECT_EQ(midend.MessageClick(), Verdict::Drop);
    EXPECT_EQ(midend.Input({WindowInput::Aim::Frame, true}), Verdict::Pass);
    EXPECT_TRUE(midend.Closed());
    EXPECT_EQ(frontend.LastLine(), "close window");
    EXPECT_EQ(changes, calls);
}

// 終了 counts at every moment: idle, at a guess, in a pause, with a message.
TEST_F(MidendFixture, ExitCountsAtEveryMoment) {
    const auto exit_now = [this] {
        EXPECT_TRUE(midend.Enabled({MenuCommand::Kind::Exit}));
        EXPECT_EQ(midend.Command({MenuCommand::Kind::Exit}), Verdict::Done);
        EXPECT_EQ(frontend.LastLine(), "close window");
    };
    exit_now();
    ASSERT_EQ(Press(GameKey::StartCommand), Verdict::Done);
    ASSERT_TRUE(midend.Busy() && !midend.MessageOpen());
    exit_now();
    RunToMessageOrIdle();
    ASSERT_TRUE(midend.MessageOpen());
    exit_now();
    frontend.FinishWaitsWhile([this] { return !midend.GuessAwaited(); });
    exit_now();
}

// Every input on the window but a game key goes to the midend, busy or not:
// while the game waits only 終了, the frame and the message box take it.
TEST_F(MidendFixture, WhileTheGameWaitsOnly終了TheFrameAndTheBoxTakeInput) {
    using Aim = WindowInput::Aim;
    struct Case {
        Aim aim;
        bool press;
        Verdict idle;
        Verdict waiting;
    };
    const Case cases[] = {
        {Aim::Table, true, Verdict::Pass, Verdict::Drop},
        {Aim::Table, false, Verdict::Pass, Verdict::Drop},
        {Aim::MenuBar, true, Verdict::Pass, Verdict::Drop},
        {Aim::MenuBar, false, Verdict::Pass, Verdict::Drop},
        {Aim::ExitCommand, false, Verdict::Pass, Verdict::Pass},
        {Aim::Frame, true, Verdict::Pass, Verdict::Pass},
        {Aim::Message, true, Verdict::Pass, Verdict::Pass},
    };
    StartAndAwaitGuess();
    for (const Case& c : cases) {
        EXPECT_EQ(midend.Input({c.aim, c.press}), c.idle) << static_cast<int>(c.aim);
    }
    now += 1000;  // the player's own click
    ASSERT_EQ(midend.Input({Aim::Table, true}), Verdict::Pass);
    ASSERT_EQ(midend.PlaceClick(WrongPosition()), Verdict::Done);
    ASSERT_TRUE(midend.MessageOpen());
    now += 1000;
    for (const Case& c : cases) {
        EXPECT_EQ(midend.Input({c.aim, c.press}), c.waiting) << static_cast<int>(c.aim);
    }
    EXPECT_TRUE(midend.MessageOpen());
    EXPECT_EQ(frontend.CurrentWaitKind(), WaitKind::Message);
}

// While the game waits its menus stay shut, so a press on 終了 is the command.
TEST_F(MidendFixture, APressOn終了WhileTheGameWaitsEndsTheGame) {
    ASSERT_EQ(Press(GameKey::StartCommand), Verdict::Done);
    ASSERT_TRUE(midend.Busy());
    EXPECT_EQ(midend.Input({WindowInput::Aim::ExitCommand, true}), Verdict::Done);
    EXPECT_EQ(frontend.LastLine(), "close window");
}

TEST_F(MidendFixture, APressOnTheTableHidesTheRingOnlyWhenItCounts) {
    StartAndAwaitGuess();
    ASSERT_EQ(Press(GameKey::Next), Verdict::Done);
    ASSERT_TRUE(midend.RingPlace().has_value());
    EXPECT_EQ(midend.Input({WindowInput::Aim::MenuBar, true}), Verdict::Pass);
    EXPECT_TRUE(midend.RingPlace().has_value());
    EXPECT_EQ(midend.Input({WindowInput::Aim::Table, true}), Verdict::Pass);
    EXPECT_FALSE(midend.RingPlace().has_value());
}

// A later find after the last wrong guess allowed: its box, then at once the
// box of too many tries, both answered by a click on their OK.
class DoubleClickFixture : public MidendFixture {
  protected:
    void SetUp() override {
        StartAndAwaitGuess();
        const int misses = midend.State().CardsSetting == 1 ? 2 : 0;
        ASSERT_EQ(misses, 2) << "the fixture plays three cards";
        for (int i = 0; i < misses; ++i) {
            ASSERT_EQ(midend.PlaceClick(WrongPosition()), Verdict::Done);
            ASSERT_EQ(midend.MessageText(), texts::kMiss);
            now += 1000;
            ASSERT_EQ(ClickMessage(now, 1), Verdict::AnswerMessage);
            now += 1000;
        }
        ASSERT_EQ(midend.PlaceClick(TargetPosition()), Verdict::Done);
        ASSERT_EQ(midend.MessageText(), texts::kLaterFind);
        now += 1000;
    }

    // The first click answers the later find; the next box opens at once.
    void AnswerTheFirstBox(int clicks) {
        ASSERT_EQ(ClickMessage(now, clicks), Verdict::AnswerMessage);
        ASSERT_EQ(midend.MessageText(), texts::kTooManyTries);
    }
};

TEST_F(DoubleClickFixture, TheSecondClickOfADoubleClickNeverAnswersTheBoxTheFirstOpened) {
    AnswerTheFirstBox(1);
    const std::int64_t first = now;
    for (const std::int64_t after :
         {std::int64_t{0}, std::int64_t{12}, std::int64_t{100}, Midend::kSeenMs - 1}) {
        EXPECT_EQ(ClickMessage(first + after, 2), Verdict::Drop) << after << " ms";
        EXPECT_EQ(midend.MessageText(), texts::kTooManyTries);
    }
}

// The phone's case: a tap on the next box's OK 0.40 s after the tap that
// closed the box before comes as the second of a double tap; deliberate, it
// counts. So does any first click, however soon.
struct LaterClick {
    std::int64_t after;  // ms after the box showed
    int clicks;
};

class DeliberateClick : public DoubleClickFixture,
                        public ::testing::WithParamInterface<LaterClick> {};

TEST_P(DeliberateClick, ADeliberateClickOnABoxSeenBeforeThePressCounts) {
    AnswerTheFirstBox(1);
    EXPECT_EQ(ClickMessage(now + GetParam().after, GetParam().clicks), Verdict::AnswerMessage);
    EXPECT_FALSE(midend.MessageOpen());
}

INSTANTIATE_TEST_SUITE_P(Moments, DeliberateClick,
                         ::testing::Values(LaterClick{400, 2}, LaterClick{550, 2},
                                           LaterClick{Midend::kSeenMs, 2}, LaterClick{400, 3},
                                           LaterClick{30, 1}, LaterClick{0, 1}));

// A box answered by a key: a click on the next one counts at once, as no
// double click went before it.
TEST_F(DoubleClickFixture, AClickRightAfterABoxAnsweredByAKeyCounts) {
    ASSERT_EQ(Press(GameKey::Choose), Verdict::AnswerMessage);
    ASSERT_EQ(midend.MessageText(), texts::kTooManyTries);
    EXPECT_EQ(ClickMessage(now + 30, 1), Verdict::AnswerMessage);
    EXPECT_FALSE(midend.MessageOpen());
}

TEST_F(DoubleClickFixture, ABoxIsAnsweredOnceByClicksAndKeysTogether) {
    now += 10;
    ASSERT_EQ(midend.MessageClick(1), Verdict::AnswerMessage);  // the box is closing
    EXPECT_EQ(midend.MessageClick(1), Verdict::Drop);
    EXPECT_EQ(midend.Key({GameKey::Choose}), Verdict::Drop);
    EXPECT_EQ(midend.Input({WindowInput::Aim::Message, true}), Verdict::Drop);
}

// A double click on a place guesses once: the second click of it finds the
// game waiting on the first one's box, or back from it too soon to count.
TEST_F(MidendFixture, TheSecondClickOfADoubleClickOnAPlaceGuessesNothing) {
    StartAndAwaitGuess();
    const int wrong = WrongPosition();
    ASSERT_EQ(midend.PlaceClick(wrong), Verdict::Done);
    ASSERT_TRUE(midend.MessageOpen());
    now += 100;
    EXPECT_EQ(midend.Input({WindowInput::Aim::Table, true, 2}), Verdict::Drop);
    EXPECT_EQ(midend.PlaceClick(wrong, 2), Verdict::Drop);
    now += 1000;
    ASSERT_EQ(ClickMessage(now, 1), Verdict::AnswerMessage);
    ASSERT_TRUE(midend.GuessAwaited());
    const int misses = midend.State().Misses;
    now += 80;
    EXPECT_EQ(midend.Input({WindowInput::Aim::Table, true, 2}), Verdict::Pass);
    EXPECT_EQ(midend.PlaceClick(TargetPosition(), 2), Verdict::Drop);
    EXPECT_EQ(midend.State().Misses, misses);
    EXPECT_TRUE(midend.GuessAwaited());
    now += Midend::kSeenMs;
    EXPECT_EQ(midend.Input({WindowInput::Aim::Table, true, 2}), Verdict::Pass);
    EXPECT_EQ(midend.PlaceClick(TargetPosition(), 2), Verdict::Done);
    EXPECT_TRUE(midend.MessageOpen());
}

TEST_F(MidendFixture, TheFocusFollowsTheRingAndLeavesAPlaceNoGuessAwaits) {
    EXPECT_EQ(midend.FocusAfterRing(true).to, FocusMove::To::Window);
    EXPECT_EQ(midend.FocusAfterRing(false).to, FocusMove::To::Stay);
    StartAndAwaitGuess();
    ASSERT_EQ(midend.Input({WindowInput::Aim::Table, true}), Verdict::Pass);  // the ring hides
    ASSERT_FALSE(midend.RingPlace().has_value());
    EXPECT_EQ(midend.FocusAfterRing(true).to, FocusMove::To::Stay);
    ASSERT_EQ(Press(GameKey::Next), Verdict::Done);
    const FocusMove move = midend.FocusAfterRing(false);
    EXPECT_EQ(move.to, FocusMove::To::Place);
    EXPECT_EQ(move.place, midend.RingPlace().value_or(0));
}

TEST(MidendCommands, EveryControlNameNamesItsCommandAndBack) {
    std::set<std::string> names;
    for (const auto kind : {MenuCommand::Kind::Start, MenuCommand::Kind::Exit,
                            MenuCommand::Kind::HowToPlay, MenuCommand::Kind::Version}) {
        names.insert(NameOf({kind}));
    }
    for (const SettingsMenu menu : kSettingsMenus) {
        for (int index = 0; index < ItemCount(menu); ++index) {
            names.insert(NameOf(MenuCommand::Item(menu, index)));
        }
    }
    EXPECT_EQ(names.size(), 12U);
    for (const std::string& name : names) {
        const std::optional<MenuCommand> command = CommandNamed(name);
        ASSERT_TRUE(command) << name;
        EXPECT_EQ(NameOf(*command), name);
    }
    EXPECT_EQ(CommandNamed("mnuSTART")->kind, MenuCommand::Kind::Start);
    EXPECT_EQ(CommandNamed("mnuSOKU2"), MenuCommand::Item(SettingsMenu::Speed, 2));
    for (const char* stray : {"", "mnuE2", "mnuMAI3", "mnuHELP", "mnuGARA", "Pic1"}) {
        EXPECT_FALSE(CommandNamed(stray)) << stray;
    }
}

// ---- The storm ------------------------------------------------------------

// Every kind of input, at random, thousands of times over many series.
enum class Moment { Idle, GuessAwaited, Pause, Message };

struct Input {
    enum class Kind { Command, Click, Key, Pointer, Answer, Time };

    static Input Of(Kind kind) {
        Input input;
        input.kind = kind;
        return input;
    }
    static Input Of(MenuCommand command) {
        Input input = Of(Kind::Command);
        input.command = command;
        return input;
    }
    static Input Click(int position) {
        Input input = Of(Kind::Click);
        input.position = position;
        return input;
    }
    static Input Of(KeyPress press) {
        Input input = Of(Kind::Key);
        input.press = press;
        return input;
    }

    Kind kind = Kind::Time;
    MenuCommand command;
    int position = 0;
    KeyPress press;
};

std::vector<Input> EveryInput() {
    std::vector<Input> inputs;
    for (const auto kind : {MenuCommand::Kind::Start, MenuCommand::Kind::HowToPlay,
                            MenuCommand::Kind::Version, MenuCommand::Kind::Exit}) {
        inputs.push_back(Input::Of(MenuCommand{kind}));
    }
    for (const SettingsMenu menu : kSettingsMenus) {
        for (int index = 0; index < ItemCount(menu); ++index) {
            inputs.push_back(Input::Of(MenuCommand::Item(menu, index)));
        }
    }
    for (int k = 0; k <= 5; ++k) {
        inputs.push_back(Input::Click(k));
    }
    for (const bool repeat : {false, true}) {
        for (int digit = 1; digit <= 5; ++digit) {
            inputs.push_back(Input::Of(KeyPress{GameKey::Digit, digit, repeat}));
        }
        for (const GameKey key : {GameKey::StartCommand, GameKey::Next, GameKey::Previous,
                                  GameKey::Choose, GameKey::MenuBar, GameKey::Dismiss}) {
            inputs.push_back(Input::Of(KeyPress{key, 0, repeat}));
        }
    }
    inputs.push_back(Input::Of(Input::Kind::Pointer));
    inputs.push_back(Input::Of(Input::Kind::Answer));  // the player clicks the box's OK
    return inputs;
}

// The game's state as far as an input that does not count must leave it.
std::array<int, 12> Snapshot(const GameState& s) {
    return {s.PlayNumber,  s.Hits,        s.Misses,   s.Accepting, s.CardsSetting, s.SpeedSetting,
            s.FaceSetting, s.TargetValue, s.Tried(1), s.Tried(2),  s.Tried(3),     s.Done};
}

class Storm : public ::testing::TestWithParam<bool> {
  protected:
    // A play starts only from an enabled start command, or from the end of
    // the play before it.
    static void CheckPlayStart(const Input& input, int plays_before, int plays, bool start_enabled,
                               Moment moment) {
        if (plays == plays_before || plays == 0) {
            return;
        }
        EXPECT_EQ(plays, plays_before + 1);
        const bool by_command =
            (input.kind == Input::Kind::Command &&
             input.command.kind == MenuCommand::Kind::Start) ||
            (input.kind == Input::Kind::Key && input.press.key == GameKey::StartCommand);
        if (plays_before == 0) {
            EXPECT_TRUE(by_command && start_enabled && moment == Moment::Idle);
        } else {
            EXPECT_FALSE(by_command) << "a play started in the middle of a series";
        }
    }
};

// Counts the messages the game opens while one is open, and reports each.
class MessageWatch final : public RecordingFrontend {
  public:
    std::function<void(std::string_view)> opened;
    int open = 0;
    int most_open = 0;

    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override {
        if (opened) {
            opened(text);
        }
        ++open;
        most_open = std::max(most_open, open);
        struct Counted final : PendingWait {
            Counted(int& open, std::unique_ptr<PendingWait> inner)
                : open(open), inner(std::move(inner)) {}
            ~Counted() override {
                inner.reset();
                if (!over) {
                    --open;
                }
            }
            int& open;
            std::unique_ptr<PendingWait> inner;
            bool over = false;
        };
        auto counted = std::make_unique<Counted>(open, nullptr);
        Counted* record = counted.get();
        counted->inner =
            RecordingFrontend::StartMessage(text, [this, record, resume = std::move(resume)] {
                record->over = true;
                --open;
                resume();
            });
        return counted;
    }
};

TEST_P(Storm, EveryInputAtEveryMomentKeepsTheRulesOfASeries) {
    const bool waits_end_in_their_call = GetParam();
    std::mt19937 draws(7);
    MessageWatch watch;
    watch.UseGenerator([&] { return std::uniform_real_distribution<>(0, 1)(draws); });
    watch.KeepWholeTrace(false);
    watch.AnswerAtOnce(waits_end_in_their_call);
    Midend game{watch, [] {}};
    game.Load();
    struct Driver {
        Midend& midend;
        MessageWatch& frontend;
    } driver{game, watch};
    std::set<std::pair<Moment, std::size_t>> tried;
    int series = 0;
    watch.opened = [&](std::string_view text) {
        const GameState& s = game.State();
        EXPECT_LE(s.PlayNumber, 5);
        EXPECT_LE(s.Hits, s.PlayNumber);
        if (StartsWith(text, Shown(texts::kSeriesOver))) {
            EXPECT_EQ(s.PlayNumber, 5) << "a series rated before its fifth play";
            ++series;
        }
        if (text == Shown(texts::kPlayOver)) {
            EXPECT_LT(s.PlayNumber, 5) << "a fifth play ended without the rating";
        }
    };

    const std::vector<Input> inputs = EveryInput();
    std::mt19937 storm(20270102);
    std::uniform_int_distribution<std::size_t> pick(0, inputs.size() - 1);
    std::bernoulli_distribution time_passes(0.35);
    const Input time = Input::Of(Input::Kind::Time);
    constexpr int kSteps = 60000;
    for (int step = 0; step < kSteps && !::testing::Test::HasFailure(); ++step) {
        const std::size_t which = pick(storm);
        Input input = inputs[which];
        if (input.kind == Input::Kind::Command && input.command.kind == MenuCommand::Kind::Exit) {
            // 終了 closes the window: the window goes, a new game starts.
            input = time;
        }
        const Moment moment = [&] {
            if (driver.midend.MessageOpen()) {
                return Moment::Message;
            }
            if (driver.midend.Busy()) {
                return Moment::Pause;
            }
            return driver.midend.GuessAwaited() ? Moment::GuessAwaited : Moment::Idle;
        }();
        const auto before = Snapshot(driver.midend.State());
        const std::string last(driver.frontend.LastLine());
        const bool start_enabled = driver.midend.Enabled({MenuCommand::Kind::Start});
        std::optional<Verdict> verdict;
        switch (input.kind) {
            case Input::Kind::Command:
                verdict = driver.midend.Command(input.command);
                break;
            case Input::Kind::Click:
                verdict = driver.midend.PlaceClick(input.position);
                break;
            case Input::Kind::Key:
                verdict = driver.midend.Key(input.press);
                break;
            case Input::Kind::Pointer:
                verdict = driver.midend.Input({WindowInput::Aim::Table, true});
                break;
            case Input::Kind::Answer:
                if (moment == Moment::Message) {
                    driver.frontend.FinishWait();
                }
                break;
            default:
                break;
        }
        if (verdict) {
            tried.insert({moment, which});
            if (*verdict == Verdict::Drop) {
                EXPECT_EQ(Snapshot(driver.midend.State()), before) << "step " << step;
                EXPECT_EQ(driver.frontend.LastLine(), last) << "step " << step;
            }
            if (moment == Moment::Message) {
                EXPECT_TRUE(*verdict == Verdict::Drop || *verdict == Verdict::AnswerMessage)
                    << "step " << step;
            }
            if (moment == Moment::Pause) {
                EXPECT_EQ(*verdict, Verdict::Drop) << "step " << step;
            }
            if (*verdict == Verdict::AnswerMessage) {
                ASSERT_EQ(moment, Moment::Message);
                driver.frontend.FinishWait();
            }
        }
        CheckPlayStart(input, before[0], driver.midend.State().PlayNumber, start_enabled, moment);
        // Time goes on between the player's inputs.
        if (time_passes(storm) && driver.midend.Busy() && !driver.midend.MessageOpen()) {
            driver.frontend.FinishWait();
        }
        const GameState& s = driver.midend.State();
        ASSERT_LE(s.PlayNumber, 5);
        ASSERT_GE(s.Misses, 0);
        if (s.Accepting == 1) {
            ASSERT_LT(s.Misses, CardsInPlay(s.CardsSetting));
        }
        ASSERT_LE(driver.frontend.most_open, 1) << "two messages at once";
    }
    EXPECT_GE(series, 20);
    if (!waits_end_in_their_call) {
        // The storm reached every input at every moment a player can meet.
        for (const Moment moment :
             {Moment::Idle, Moment::GuessAwaited, Moment::Pause, Moment::Message}) {
            for (std::size_t which = 0; which < inputs.size(); ++which) {
                const bool exit = inputs[which].kind == Input::Kind::Command &&
                                  inputs[which].command.kind == MenuCommand::Kind::Exit;
                if (inputs[which].kind == Input::Kind::Pointer ||
                    inputs[which].kind == Input::Kind::Answer || exit) {
                    continue;
                }
                EXPECT_TRUE(tried.count({moment, which}) != 0)
                    << "input " << which << " never tried at moment " << static_cast<int>(moment);
            }
        }
    }
    // Closing at the end leaves nothing running.
    driver.midend.Close();
    EXPECT_FALSE(driver.frontend.Waiting());
    EXPECT_EQ(driver.frontend.open, 0);
}

INSTANTIATE_TEST_SUITE_P(Midend, Storm, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithWaitsThatEndInTheirCall"
                                               : "WithWaitsThatEndLater";
                         });

}  // namespace
}  // namespace porukamin
