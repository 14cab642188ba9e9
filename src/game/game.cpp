/*
 * Runs the card game as coroutine chains: a player's command is checked, then Run starts a Task
 * that pauses and shows messages through the front end. A start command deals, shuffles and picks
 * the target; that chain then finishes, and the game rests until a place is clicked. Each accepted
 * click runs as its own chain, and the one that finds the target also ends the play and deals the
 * next, until the series is full. What must last from one chain to the next is kept in state_,
 * while running_ holds the chain itself.
 */
#include "game/game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "game/face_image.h"
#include "game/texts.h"
#include "game/version_record.h"

namespace porukamin {

namespace {

// What the card count setting (1, 2, else 3) decides: the cards in play,
// the exchanges of a shuffle and the pause before each, and the wrong
// guesses after which only the target's place is left face down.
struct CardsRow {
    int cards;
    int moves;
    int move_pause_ms;
    int last_chance;
};

// In each row last_chance is one less than cards. EndPlay compares it with the misses for
// equality, so the two numbers have to change together.
constexpr std::array<CardsRow, 3> kCardsRows = {{
    {3, 6, 850, 2},
    {4, 8, 650, 3},
    {5, 9, 450, 4},
}};

// The pause of each step of the exchange's blink, by the speed setting
// (1, 2, else 3).
constexpr std::array<int, 3> kStepPausesMs = {600, 400, 200};

// The row of a setting of 1, 2 or 3; any other value reads as 3.
std::size_t SettingRow(std::int16_t setting) {
    return setting == 1 || setting == 2 ? static_cast<std::size_t>(setting - 1) : 2;
}

const CardsRow& CardsRowFor(std::int16_t cards_setting) {
    return kCardsRows[SettingRow(cards_setting)];
}

// The tests go from high to low, so their order matters: 5 hits take row 0, 4 takes row 1, 3 or 2
// take row 2, 1 takes row 3, and the rest take row 4.
const texts::RatingLines& RatingFor(std::int16_t hits) {
    if (hits == 5) {
        return texts::kRatings[0];
    }
    if (hits > 3) {
        return texts::kRatings[1];
    }
    if (hits > 1) {
        return texts::kRatings[2];
    }
    if (hits > 0) {
        return texts::kRatings[3];
    }
    return texts::kRatings[4];
}

std::string VersionText(const Catalog& catalog) {
    const VersionRecord& record = ProgramVersion();
    const std::string number = std::to_string(record.Major) + "." + std::to_string(record.Minor) +
                               "." + std::to_string(record.Revision);
    std::string text(record.ProductName);
    text += texts::kLineBreak;
    text += Fill(catalog.Text(texts::kVersionLine), {number});
    text += texts::kLineBreak;
    text += texts::kLineBreak;
    text += record.LegalCopyright;
    return text;
}

}  // namespace

Game::Game(Frontend& frontend, const Catalog& catalog) : frontend_(frontend), catalog_(catalog) {}

Game::~Game() {
    running_.Reset();
}

// The chain is moved into running_ before it starts, so the member already holds it if a wait
// resumes inside the call. The assignment replaces the chain held before, which is why the command
// handlers test Busy() first.
void Game::Run(Task chain) {
    running_ = std::move(chain);
    running_.Start();
    running_.RethrowIfFailed();
}

// The game keeps what it told the front end, so that a command whose menu
// it disabled does nothing, whoever sends it.
void Game::EnableMenu(Menu menu, bool enabled) {
    menu_enabled_[static_cast<std::size_t>(menu)] = enabled;
    frontend_.SetMenuEnabled(menu, enabled);
}

PauseAwaiter Game::Pause(int milliseconds) {
    return {frontend_, milliseconds};
}

MessageAwaiter Game::ShownMessage(std::string text) {
    return {frontend_, std::move(text)};
}

MessageAwaiter Game::Message(std::string_view source) {
    return {frontend_, Shown(catalog_.Text(source))};
}

// ---- Load --------------------------------------------------------------

void Game::OnLoad() {
    frontend_.SetPromptVisible(false);
    GameState& s = state_;
    s.CardsSetting = 1;
    s.SpeedSetting = 1;
    s.FaceSetting = 1;
    s.PlaysPerSeries = 5;
    s.Pick = 0;
    s.Done = 0;
    s.SwapA = 0;
    s.SwapB = 0;
    s.SwapHold = 0;
    s.TargetValue = 0;
    s.Accepting = 0;
    s.Misses = 0;
    for (int k = 1; k <= 5; ++k) {
        s.Tried(k) = 0;
    }
    s.PlayNumber = 0;
    s.Hits = 0;
}

// ---- Looks -------------------------------------------------------------

Stock Game::FaceImage(std::int16_t value) const {
    // The qualified name is needed: inside the class, the one-argument member hides the free
    // function of the same name.
    return porukamin::FaceImage(state_.FaceSetting, value);
}

void Game::ShowFace(int position, std::int16_t value) {
    frontend_.SetPicture(TablePlace(position), FaceImage(value));
}
void Game::ShowBack(int position) {
    frontend_.SetPicture(TablePlace(position), Stock::CardBack);
}
void Game::ShowEmpty(int position) {
    frontend_.SetPicture(TablePlace(position), Stock::EmptyTablePlace);
}
void Game::ShowTargetFace(std::int16_t value) {
    frontend_.SetPicture(Place::Target, FaceImage(value));
}
void Game::ShowTargetEmpty() {
    frontend_.SetPicture(Place::Target, Stock::EmptyTarget);
}

// ---- Random ------------------------------------------------------------

std::int16_t Game::DrawPosition(int n) {
    const double r = frontend_.NextRandom();
    // With n = 5, r = 0.5 gives floor(3.5) = 3 and r = 0.99 gives floor(5.95) = 5; an r of 1.0
    // would give 6, which the clamp brings back to 5.
    const auto position = static_cast<int>(std::floor(r * n + 1));
    // A source straying outside [0, 1) must never index outside the table.
    return static_cast<std::int16_t>(std::clamp(position, 1, n));
}

// ---- Deal and memorize -------------------------------------------------

void Game::OnStartCommand() {
    if (Busy() || unloaded_ || !MenuEnabled(Menu::Start)) {
        return;
    }
    Run(StartHandler());
}

// Plays one round up to the choice of the target, then ends without waiting for a guess. EndPlay
// awaits it directly for the later plays of a series, because the Start menu disabled here would
// make OnStartCommand return at once.
Task Game::StartHandler() {
    GameState& s = state_;
    EnableMenu(Menu::Start, false);
    EnableMenu(Menu::FaceSet, false);
    EnableMenu(Menu::CardCount, false);
    EnableMenu(Menu::Speed, false);

    ShowTargetEmpty();
    for (int k = 1; k <= 5; ++k) {
        ShowEmpty(k);
    }

    s.PlayNumber += 1;
    frontend_.SetCounterText(Counter::FirstTryFinds, std::to_string(s.Hits));
    frontend_.SetCounterText(Counter::Plays, std::to_string(s.PlayNumber));

    frontend_.Reseed();
    for (int k = 1; k <= 5; ++k) {
        s.Slot(k) = 0;
    }
    s.Done = 0;
    // Values 1 to 4 each draw places until a free one turns up, 0 meaning free; the last free
    // place then gets 5 without a draw. With slots 0, 3, 1, 0, 2 the value 4 may draw place 3,
    // find it taken, draw place 1, and leave place 4 for the 5. Done must return to 0 after each
    // value, or the next one would skip its loop.
    for (std::int16_t value = 1; value <= 4; ++value) {
        while (s.Done != 1) {
            s.Pick = DrawPosition(5);
            if (s.Slot(s.Pick) == 0) {
                s.Slot(s.Pick) = value;
                s.Done = 1;
            }
        }
        s.Done = 0;
    }
    for (int k = 1; k <= 5; ++k) {
        if (s.Slot(k) == 0) {
            s.Slot(k) = 5;
        }
    }

    // All five slots are filled whatever the setting, but only the first places are turned over. A
    // play with three cards can therefore show any three of the five values.
    const int cards = CardCount();
    for (int k = 1; k <= cards; ++k) {
        frontend_.PlayCue(Cue::CardTurn);
        co_await Pause(200);
        ShowFace(k, s.Slot(k));
    }
    co_await Pause(500);
    co_await Message(texts::kMemorize);

    for (int k = 1; k <= cards; ++k) {
        if (k > 1) {
            co_await Pause(200);
        }
        frontend_.PlayCue(Cue::CardTurn);
        ShowBack(k);
    }

    co_await ShuffleCards();
    co_await Pause(900);
    ChooseTarget();
}

// ---- Shuffle -----------------------------------------------------------

Task Game::ShuffleCards() {
    GameState& s = state_;
    frontend_.Reseed();
    const CardsRow& row = CardsRowFor(s.CardsSetting);

    // Each exchange costs one pause before it and three step pauses inside it. With card setting 1
    // and speed setting 1 that is 850 + 3 * 600 = 2650 ms, or 15.9 seconds of pauses over the six
    // moves.
    for (s.SwapCount = 1; s.SwapCount <= row.moves; ++s.SwapCount) {
        co_await Pause(row.move_pause_ms);

        s.Done = 0;
        // The first pick is taken as drawn; the second is drawn again until it differs, so an
        // exchange always involves two places. Done is cleared between the picks so that the
        // second loop runs at all.
        for (s.PickStep = 1; s.PickStep <= 2; ++s.PickStep) {
            while (s.Done != 1) {
                s.Pick = DrawPosition(row.cards);
                if (s.PickStep == 1) {
                    s.SwapA = s.Pick;
                    s.Done = 1;
                } else {
                    s.SwapB = s.Pick;
                    if (s.SwapB != s.SwapA) {
                        s.Done = 1;
                    }
                }
            }
            s.Done = 0;
        }

        // The values change places before anything is shown. The blink that follows only empties
        // both places and puts both backs down again, so no face appears during the shuffle.
        s.SwapHold = s.Slot(s.SwapA);
        s.Slot(s.SwapA) = s.Slot(s.SwapB);
        s.Slot(s.SwapB) = s.SwapHold;

        frontend_.PlayCue(Cue::CardTurn);
        ShowEmpty(s.SwapA);
        co_await MoveWait();
        frontend_.PlayCue(Cue::CardTurn);
        ShowEmpty(s.SwapB);
        co_await MoveWait();
        frontend_.PlayCue(Cue::CardTurn);
        ShowBack(s.SwapA);
        co_await MoveWait();
        frontend_.PlayCue(Cue::CardTurn);
        ShowBack(s.SwapB);
    }
}

Task Game::MoveWait() {
    co_await Pause(kStepPausesMs[SettingRow(state_.SpeedSetting)]);
}

// ---- Target and guess --------------------------------------------------

void Game::ChooseTarget() {
    GameState& s = state_;
    frontend_.Reseed();
    s.Pick = DrawPosition(CardCount());
    // The target is drawn by place, not by value, so it is always one of the cards in play.
    s.TargetValue = s.Slot(s.Pick);
    frontend_.PlayCue(Cue::CardTurn);
    ShowTargetFace(s.TargetValue);
    frontend_.SetPromptVisible(true);

    s.Accepting = 1;
    s.Misses = 0;
    s.Tried(1) = 0;
    s.Tried(2) = 0;
    s.Tried(3) = 0;
    if (s.CardsSetting > 1) {
        s.Tried(4) = 0;
    }
    if (s.CardsSetting > 2) {
        s.Tried(5) = 0;
    }
}

void Game::OnPlaceClick(int position) {
    if (Busy() || unloaded_ || position < 1 || position > 5) {
        return;
    }
    Run(PlaceClick(position));
}

// Handles one guess. A click outside a guessing phase, on a place not in play or on a card already
// tried ends the chain with no sound and no change.
Task Game::PlaceClick(int k) {
    GameState& s = state_;
    const bool in_play = k <= CardCount();
    if (s.Accepting != 1 || !in_play || s.Tried(k) != 0) {
        co_return;
    }

    frontend_.PlayCue(Cue::CardTurn);
    ShowFace(k, s.Slot(k));

    // A play ends only by finding the target; misses alone never end it, since the untried places
    // can still be clicked.
    if (s.Slot(k) == s.TargetValue) {
        if (s.Misses == 0) {
            co_await FirstTryHit();
        } else {
            frontend_.PlayCue(Cue::LaterFind);
            co_await Message(texts::kLaterFind);
        }
        frontend_.SetPromptVisible(false);
        s.Accepting = 0;
        co_await EndPlay();
        co_return;
    }

    frontend_.PlayCue(Cue::Miss);
    co_await Message(texts::kMiss);
    // The missed card stays face up, and this mark keeps a second click on it from counting as
    // another miss.
    s.Tried(k) = 1;
    s.Misses += 1;
}

Task Game::FirstTryHit() {
    frontend_.PlayCue(Cue::FirstTryFind);
    co_await Message(texts::kFirstTryFind);
    // Hits goes up after the message is closed, and the counter on screen follows later, in
    // EndPlay.
    state_.Hits += 1;
}

// ---- End of play and series --------------------------------------------

Task Game::EndPlay() {
    GameState& s = state_;
    // True when every other card was tried first: with three cards, two misses and then the target
    // give Misses = 2. This message then comes after the one for a later find.
    if (s.Misses == CardsRowFor(s.CardsSetting).last_chance) {
        frontend_.PlayCue(Cue::LastChance);
        co_await Message(texts::kTooManyTries);
    }

    frontend_.SetCounterText(Counter::FirstTryFinds, std::to_string(s.Hits));

    frontend_.PlayCue(Cue::CardTurn);
    ShowFace(1, s.Slot(1));
    ShowFace(2, s.Slot(2));
    ShowFace(3, s.Slot(3));
    if (s.CardsSetting > 1) {
        ShowFace(4, s.Slot(4));
    }
    if (s.CardsSetting > 2) {
        ShowFace(5, s.Slot(5));
    }

    // PlayNumber was raised at the deal, so with five plays a series, plays 1 to 4 go on to a new
    // deal and play 5 falls through to the result.
    if (s.PlayNumber != s.PlaysPerSeries) {
        co_await Pause(300);
        co_await Message(texts::kPlayOver);
        co_await Pause(900);
        co_await StartHandler();
        co_return;
    }

    EnableMenu(Menu::Start, true);
    EnableMenu(Menu::FaceSet, true);
    EnableMenu(Menu::CardCount, true);
    EnableMenu(Menu::Speed, true);
    co_await Pause(800);
    co_await ShowFinalResult();
    // Cleared only after the result is shown, because the rating is chosen from Hits. The next
    // start command then counts from play 1 again.
    s.PlayNumber = 0;
    s.Hits = 0;
}

Task Game::ShowFinalResult() {
    frontend_.PlayCue(Cue::LastChance);
    const texts::RatingLines& rating = RatingFor(state_.Hits);
    std::string text = catalog_.Text(texts::kSeriesOver);
    text += catalog_.Text(rating.praise);
    text += '\n';
    text += catalog_.Text(rating.advice);
    // Shown runs once over the joined text, so the lone line feed added above also becomes CR LF.
    co_await ShownMessage(Shown(text));
}

// ---- Settings ----------------------------------------------------------

void Game::OnSettingsItem(SettingsMenu menu, int index) {
    if (Busy() || unloaded_ || !MenuEnabled(MenuOf(menu))) {
        return;
    }
    Run(SettingsItem(menu, index));
}

Task Game::SettingsItem(SettingsMenu menu, int index) {
    // The index also selects from the confirmation tables below, so it is checked before any
    // setting changes.
    if (index < 0 || index >= ItemCount(menu)) {
        co_return;
    }
    // Settings count from 1 while menu items count from 0: the third item, index 2, is stored as
    // 3.
    const auto code = static_cast<std::int16_t>(index + 1);
    std::string_view confirmation;
    switch (menu) {
        case SettingsMenu::Faces:
            state_.FaceSetting = code;
            confirmation = texts::kFaceChanged[static_cast<std::size_t>(index)];
            break;
        case SettingsMenu::CardCount:
            state_.CardsSetting = code;
            confirmation = texts::kCardsChanged[static_cast<std::size_t>(index)];
            break;
        case SettingsMenu::Speed:
            state_.SpeedSetting = code;
            confirmation = texts::kSpeedChanged[static_cast<std::size_t>(index)];
            break;
    }
    for (int item = 0; item < ItemCount(menu); ++item) {
        frontend_.SetChecked(menu, item, item == index);
    }
    co_await Message(confirmation);
}

// ---- Help, version and exit --------------------------------------------

void Game::OnHowToPlay() {
    if (Busy() || unloaded_) {
        return;
    }
    Run(ShowText(Shown(catalog_.Text(texts::kHowToPlay))));
}

void Game::OnVersion() {
    if (Busy() || unloaded_) {
        return;
    }
    Run(ShowText(VersionText(catalog_)));
}

// The text is taken by value so that the coroutine owns it while the message is open, after the
// caller has returned.
Task Game::ShowText(std::string text) {
    co_await ShownMessage(std::move(text));
}

// Has no Busy() test, so leaving works in the middle of a pause or an open message too.
void Game::OnExitCommand() {
    frontend_.StopSound();
    frontend_.CloseWindow();
}

void Game::OnUnload() {
    frontend_.StopSound();
    frontend_.CloseWindow();
    // Set before the chain is dropped, so start, click, settings and help commands arriving from
    // here on return at their guards.
    unloaded_ = true;
    running_.Reset();
}

}  // namespace porukamin
