#pragma once

// Playing by keys, the same on every desktop: F2 starts a series, the digits
// 1 to 5 guess a table place, the arrows and Tab move a focus ring over the
// face-down places still in play and Space or Return guesses the place it
// surrounds; F10 opens the menu bar.
//
// The ring shows only while a guess is awaited and the keyboard was the last
// thing used on the table. A front end turns its key events into GameKey,
// hands them here, does what the answer asks (trigger its start command,
// open its menu bar) and then draws the ring where RingPlace() says.

#include <optional>

namespace porukamin {

class Game;

enum class GameKey {
    StartCommand,  // F2
    Digit,         // 1 to 5, also on the keypad
    Next,          // Right, Down, Tab
    Previous,      // Left, Up, Shift+Tab
    Choose,        // Space, Return, Enter
    MenuBar,       // F10
    Dismiss,       // Escape: closes a message, otherwise the platform's
};

// What the front end does with a key besides what the rules did already.
enum class KeyAnswer {
    Done,          // the rules took the key; nothing more to do
    StartCommand,  // trigger the start command, which does nothing while disabled
    OpenMenuBar,   // open the menu bar for the keyboard (or close it)
};

class KeyboardRules {
  public:
    explicit KeyboardRules(Game& game);

    // A key the player pressed on the game window, past the front end's
    // input gate. digit is the number of a Digit key; repeat is true for a
    // key held down, which moves the ring but guesses nothing.
    KeyAnswer OnKey(GameKey key, int digit = 0, bool repeat = false);
    // A click on the window: the ring hides until the next key.
    void OnMouse();
    // Brings the ring in line with the game; call it after every wait began
    // or ended, the moments at which a guess may begin or stop being awaited.
    void Refresh();

    // The game waits for a guess.
    bool GuessAwaited() const;
    // A place the ring may stand on: in play, face down, not barred, while a
    // guess is awaited.
    bool Focusable(int position) const;
    // Where the ring shows, if it does.
    std::optional<int> RingPlace() const;
    // Where the ring stands or would stand.
    int Focused() const { return focused_; }

  private:
    enum class LastInput { Mouse, Keyboard };

    bool RingShown() const;
    void Guess(int position);
    void GuessFocused();
    void MoveFocus(int step);
    // The first focusable place from start on, walking by step; start when
    // none is.
    int Walk(int start, int step) const;

    Game& game_;
    LastInput last_input_ = LastInput::Mouse;
    int focused_ = 1;  // the table position the ring stands at
};

}  // namespace porukamin
