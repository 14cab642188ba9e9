#pragma once

// Keeps the player's input to what the midend says counts. Every message of
// the thread passes here before it is dispatched, and every click, wheel and
// key aimed at the game window or its message box goes to the midend, with
// what it is aimed at (the table, the menu bar, 終了, the frame and Alt+F4,
// the box); what it drops is gone, never queued:
//
// - a game key for an open message box, or for the game window while one
//   is open, answers the box when the midend says so (a key that went down
//   while the box was shown, never a repeat); the box's other keys and its
//   mouse go to it;
// - the game's keys on the window go to the midend, and so does everything
//   else the window gets.

#include <windows.h>

#include <optional>

#include "shared/midend.h"

namespace porukamin::win {

class InputGate {
  public:
    InputGate(Midend& midend, HWND window);

    // True when the message must not be dispatched.
    bool Filter(MSG& message);

  private:
    bool IsGameWindowInput(const MSG& message) const;
    WindowInput::Aim AimOf(const MSG& message) const;
    bool IsForMessageBox(const MSG& message) const;
    bool MessageBoxInput(MSG& message);
    int BoxClicks(const MSG& message);

    struct BoxPress {
        POINT at;
        DWORD time;  // the message time, in ms
    };

    Midend& midend_;
    HWND window_;
    std::optional<BoxPress> last_box_press_;  // the last press on a message box
};

}  // namespace porukamin::win
