/*
 * Maps a keyboard message to a game key in two steps: keys with a meaning of their own first, then
 * those that also make a character. Character messages take only the second step, so a typed digit
 * counts once, at its key-down.
 */
#include "windows/game_keys.h"

namespace porukamin::win {

namespace {

// Return, Space and Escape, as keys and as the characters they make (which
// are their virtual keys).
std::optional<GameKey> CharacterKeyOf(WPARAM character) {
    switch (character) {
        case VK_SPACE:
        case VK_RETURN:
            return GameKey::Choose;
        case VK_ESCAPE:
            return GameKey::Dismiss;
        default:
            return std::nullopt;
    }
}

std::optional<GameKey> GameKeyOf(WPARAM key, bool shift) {
    // With Num Lock off the keypad sends other virtual keys, so its 2 arrives as VK_DOWN and means
    // Next.
    if ((key >= '1' && key <= '5') || (key >= VK_NUMPAD1 && key <= VK_NUMPAD5)) {
        return GameKey::Digit;
    }
    switch (key) {
        case VK_F2:
            return GameKey::StartCommand;
        case VK_RIGHT:
        case VK_DOWN:
            return GameKey::Next;
        case VK_LEFT:
        case VK_UP:
            return GameKey::Previous;
        case VK_TAB:
            return shift ? GameKey::Previous : GameKey::Next;
        default:
            return CharacterKeyOf(key);
    }
}

// Expects a key GameKeyOf took for a digit; VK_NUMPAD3 and '3' both give 3.
int DigitOf(WPARAM key) {
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return static_cast<int>(key - VK_NUMPAD0);
    }
    return static_cast<int>(key - '0');
}

}  // namespace

std::optional<KeyPress> KeyPressOf(const MSG& message) {
    // Tested first, so Ctrl combinations yield no press for either message.
    if (GetKeyState(VK_CONTROL) < 0) {
        return std::nullopt;
    }
    std::optional<GameKey> key;
    if (message.message == WM_KEYDOWN) {
        key = GameKeyOf(message.wParam, GetKeyState(VK_SHIFT) < 0);
    } else if (message.message == WM_CHAR) {
        key = CharacterKeyOf(message.wParam);
    }
    if (!key) {
        return std::nullopt;
    }
    KeyPress press;
    press.key = *key;
    press.digit = *key == GameKey::Digit ? DigitOf(message.wParam) : 0;
    press.repeat = (message.lParam & (1 << 30)) != 0;
    return press;
}

}  // namespace porukamin::win
