#pragma once

// Playing by keys on the Qt window: the keys of the shared rules, and Alt,
// which opens the menu bar as Qt does it.

#include <QObject>

#include "shared/keyboard_rules.h"
#include "shared/wait_watching_frontend.h"

class QKeyEvent;
class QMenuBar;
class QWidget;

namespace porukamin {

class Game;
struct GameWindowControls;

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
    bool HandleKey(const QKeyEvent& key);
    void ToggleMenuBar();

    QWidget& window_;
    QMenuBar& menu_bar_;
    const GameWindowControls& controls_;
    KeyboardRules rules_;
    FocusRing* ring_;  // owned by the table
};

}  // namespace porukamin
