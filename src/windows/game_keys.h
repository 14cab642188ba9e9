#pragma once

// The keys of the game as Windows delivers them: a WM_KEYDOWN turned into
// the midend's KeyPress, its repeat from the previous key state (bit 30 of
// lParam), which is set for the keyboard's auto-repeat of a key held down.

#include <windows.h>

#include <optional>

#include "shared/midend.h"

namespace porukamin::win {

// The press of a WM_KEYDOWN of a key the game plays: the digits 1 to 5 (also
// on the keypad), F2, the arrows, Tab and Shift+Tab, Space, Return and
// Escape. Also the WM_CHAR that Return, Space and Escape make, with the
// repeat of their key. None for any other key or message, nor with Ctrl held.
std::optional<KeyPress> KeyPressOf(const MSG& message);

}  // namespace porukamin::win
