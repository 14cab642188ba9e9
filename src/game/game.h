#pragma once

// The game window's behaviour without the window: the load handler, the play
// cycle and every command handler. The front end calls the On... handlers
// from its events; the game answers only through the Frontend it was given.
//
// A handler that must wait (a pause, a message) runs as a coroutine chain.
// While a chain is suspended the game is Busy and every handler but the exit
// and the unload returns at once; the front end also drops the player's input
// meanwhile.

#include <array>
#include <string>

#include "game/catalog.h"
#include "game/frontend.h"
#include "game/game_state.h"
#include "game/task.h"
#include "game/waits.h"

namespace porukamin {

class Game {
  public:
    // The game shows its texts in the catalog's language.
    explicit Game(Frontend& frontend, const Catalog& catalog = SourceTexts());
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Form load: hides the prompt and sets the defaults.
    void OnLoad();
    // The start command: begins a series of plays.
    void OnStartCommand();
    // A click on table place 1..5, counted from the left.
    void OnPlaceClick(int position);
    // An item of a settings menu, by its index (0-based) in the menu; an
    // index outside the menu is ignored.
    void OnSettingsItem(SettingsMenu menu, int index);
    void OnHowToPlay();
    void OnVersion();
    void OnExitCommand();
    // The window is closing, whatever asked for it. Stops the sound and
    // abandons any running chain.
    void OnUnload();

    // A chain is waiting on a pause or a message.
    bool Busy() const { return !running_.Done(); }
    // The game has the menu enabled: every one is at first. The start
    // command and a settings item do nothing while their menu is disabled.
    bool MenuEnabled(Menu menu) const { return menu_enabled_[static_cast<std::size_t>(menu)]; }

    const GameState& State() const { return state_; }
    GameState& MutableState() { return state_; }

  private:
    void Run(Task chain);

    Task StartHandler();
    Task ShuffleCards();
    Task MoveWait();
    void ChooseTarget();
    Task PlaceClick(int position);
    Task FirstTryHit();
    Task EndPlay();
    Task ShowFinalResult();
    Task SettingsItem(SettingsMenu menu, int index);
    Task ShowText(std::string text);

    void EnableMenu(Menu menu, bool enabled);
    PauseAwaiter Pause(int milliseconds);
    // A message of one of the game's texts, in the player's language.
    MessageAwaiter Message(std::string_view source);
    // A message of a text already in the player's language.
    MessageAwaiter ShownMessage(std::string text);

    // Display operations: each one picture assignment.
    Stock FaceImage(std::int16_t value) const;
    void ShowFace(int position, std::int16_t value);
    void ShowBack(int position);
    void ShowEmpty(int position);
    void ShowTargetFace(std::int16_t value);
    void ShowTargetEmpty();

    std::int16_t DrawPosition(int n);
    int CardCount() const { return CardsInPlay(state_.CardsSetting); }

    Frontend& frontend_;
    const Catalog& catalog_;
    GameState state_;
    std::array<bool, kMenuCount> menu_enabled_{true, true, true, true, true, true};
    bool unloaded_ = false;
    Task running_;  // last member: destroyed first
};

}  // namespace porukamin
