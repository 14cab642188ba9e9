#pragma once

// Playing by keys: F2 starts a series, the digits 1 to 5 guess a table place,
// the arrows and Tab move a focus ring over the places in play and Space or
// Return guesses the place it surrounds; F10 and Alt open the menu bar.

#include <QObject>
#include <functional>

#include "game/forwarding_frontend.h"

class QKeyEvent;
class QMenuBar;
class QWidget;

namespace porukamin {

class Game;
struct GameWindowControls;

// Passes every call on to the front end it wraps, and calls changed when the
// game starts a pause or a message and after each one is over: the only
// moments at which the game can begin or stop awaiting a guess. It adds no
// call of its own, so the game's trace stays as it is.
class WaitWatchingFrontend final : public ForwardingFrontend {
  public:
    WaitWatchingFrontend(Frontend& inner, std::function<void()> changed);

    std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) override;
    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override;

  private:
    Resume Watched(Resume resume);

    std::function<void()> changed_;
};

class FocusRing;

// Watches the keys that reach the game window and its table places. It acts
// only on what gets past the input gate, so nothing here happens while a
// chain runs, and it hands every guess to the game as a click would.
//
// The focus ring shows only while a guess is awaited and the keyboard was
// the last thing used on the table; the place it surrounds then has the
// keyboard focus, so accessibility tools announce it.
class KeyboardPlay final : public QObject {
  public:
    KeyboardPlay(QWidget& window, QMenuBar& menu_bar, const GameWindowControls& controls,
                 Game& game);
    ~KeyboardPlay() override;
    KeyboardPlay(const KeyboardPlay&) = delete;
    KeyboardPlay& operator=(const KeyboardPlay&) = delete;

    // Brings the ring and the focus in line with the game: call it whenever
    // the game may have begun or stopped awaiting a guess.
    void Refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class LastInput { Mouse, Keyboard };

    bool HandleKey(const QKeyEvent& key);
    bool GuessAwaited() const;
    int CardsInPlay() const;
    void Guess(int position);
    void GuessFocused();
    void MoveFocus(int step);
    void ToggleMenuBar();

    QWidget& window_;
    QMenuBar& menu_bar_;
    const GameWindowControls& controls_;
    Game& game_;
    FocusRing* ring_;  // owned by the table
    LastInput last_input_ = LastInput::Mouse;
    int focused_ = 1;  // the table position the ring stands at
};

}  // namespace porukamin
