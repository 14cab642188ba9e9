#pragma once

// What a Qt key event is in the game's terms.

#include <optional>

#include "shared/keyboard_rules.h"

class QKeyEvent;

namespace porukamin {

// The game's key for the event, if it is one: F2, F10, the digits 1 to 5
// (also on the keypad), the arrows, Tab and Shift+Tab, Space, Return, Enter
// and Escape, each without Ctrl, Alt or Meta (those are the desktop's).
std::optional<GameKey> GameKeyOf(const QKeyEvent& key);

// The number of a digit key, 0 for any other.
int DigitOf(const QKeyEvent& key);

}  // namespace porukamin
