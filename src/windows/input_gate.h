#pragma once

// Keeps the player's input to what the midend says counts. Every message of
// the thread passes here before it is dispatched:
//
// - a key for an open message box, or for the game window while one is
//   open, goes to the box only when the midend lets it answer (a key that
//   went down while the box was shown, never a repeat);
// - while the midend takes no input (a pause or a message runs), every click,
//   wheel and key aimed at the game window is dropped, but for the close
//   box, the minimise box, the title bar, the system menu, Alt+F4 and a
//   click on 終了; dropped input is gone, never queued;
// - otherwise the game's keys go to the midend, and a mouse button hides
//   the focus ring.

#include <windows.h>

namespace porukamin {
class Midend;
}

namespace porukamin::win {

class InputGate {
  public:
    InputGate(Midend& midend, HWND window);

    // True when the message must not be dispatched.
    bool Filter(MSG& message);

  private:
    bool IsGameWindowInput(const MSG& message) const;
    bool AllowedWhileBusy(const MSG& message);
    bool TableKey(const MSG& message);
    bool MessageBoxMayTake(const MSG& message);

    Midend& midend_;
    HWND window_;
};

}  // namespace porukamin::win
