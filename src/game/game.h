#pragma once

// The game window's behaviour without the window: the load handler, the play
// cycle and every command handler. The front end calls the On... handlers
// from its events; the game answers only through the Frontend it was given.
//
// A handler that must wait (a pause, a message) runs as a coroutine chain.
// While a chain is suspended the game is Busy and every handler but the exit
// and the unload returns at once; the front end also drops the player's input
// meanwhile.

#include <string>

#include "game/frontend.h"
#include "game/game_state.h"
#include "game/task.h"
#include "game/waits.h"

namespace porukamin {

class Game {
  public:
    explicit Game(Frontend& frontend);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Form load: hides the prompt and sets the defaults.
    void OnLoad();
    // mnuSTART: begins a series.
    void OnStartCommand();
    // Pic1..Pic5: a click on table position 1..5.
    void OnPlaceClick(int position);
    // The three settings item arrays, by item index (0-based).
    void OnFaceItem(int index);   // mnuE
    void OnCardsItem(int index);  // mnuMAI
    void OnSpeedItem(int index);  // mnuSOKU
    void OnHowToPlay();           // mnuASOBI
    void OnVersion();             // mnuVER
    void OnExitCommand();         // mnuEND
    // The window is closing, whatever asked for it. Stops the sound and
    // abandons any running chain.
    void OnUnload();

    // A chain is waiting on a pause or a message.
    bool Busy() const { return !running_.Done(); }

    const GameState& State() const { return state_; }
    GameState& MutableState() { return state_; }

  private:
    void Run(Task chain);
    void OnSettingsItem(MenuArray array, int index);

    Task StartHandler();
    Task ShuffleCards();
    Task MoveWait();
    void ChooseTarget();
    Task PlaceClick(int position);
    Task FirstTryHit();
    Task EndPlay();
    Task ShowFinalResult();
    Task SettingsItem(MenuArray array, int index);
    Task ShowText(std::string text);

    PauseAwaiter Pause(int milliseconds);
    MessageAwaiter Message(std::string text);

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
    GameState state_;
    bool unloaded_ = false;
    Task running_;  // last member: destroyed first
};

}  // namespace porukamin
