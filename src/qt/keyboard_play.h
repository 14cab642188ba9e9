#pragma once

// Playing by keys on the Qt window, as the midend rules it: the focus ring
// and the keyboard focus where it says, and the menu bar opened for the
// keyboard when it asks.

#include <QObject>

class QMenuBar;
class QWidget;

namespace porukamin {

class Midend;
struct GameWindowControls;

class FocusRing;

// The focus ring shows only while a guess is awaited and the keyboard was
// the last thing used on the table; the place it surrounds then has the
// keyboard focus, so accessibility tools announce it. A mouse button on the
// window hides it (the input gate tells the midend).
class KeyboardPlay final : public QObject {
  public:
    KeyboardPlay(QWidget& window, QMenuBar& menu_bar, const GameWindowControls& controls,
                 Midend& midend);
    ~KeyboardPlay() override;
    KeyboardPlay(const KeyboardPlay&) = delete;
    KeyboardPlay& operator=(const KeyboardPlay&) = delete;

    // Brings the ring and the focus in line with the game: call it whenever
    // the game may have begun or stopped awaiting a guess.
    void Refresh();
    // The menu bar walks by keys after a tap of Alt; F10 taps it for the
    // player (and leaves the bar again).
    void ToggleMenuBar();

  private:
    QWidget& window_;
    QMenuBar& menu_bar_;
    const GameWindowControls& controls_;
    Midend& midend_;
    FocusRing* ring_;  // owned by the table
};

}  // namespace porukamin
