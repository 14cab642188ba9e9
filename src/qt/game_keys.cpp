/*
 * Sorts key presses into the few kinds the game acts on; for a Digit, DigitOf then tells which
 * one.
 */
#include "qt/game_keys.h"

#include <QKeyEvent>

namespace porukamin {

namespace {

// Shift is left out on purpose: Shift+Tab arrives as Key_Backtab with Shift held and must still
// count as Previous.
bool HasCommandModifier(const QKeyEvent& key) {
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

}  // namespace

std::optional<GameKey> GameKeyOf(const QKeyEvent& key) {
    if (HasCommandModifier(key)) {
        return std::nullopt;
    }
    switch (key.key()) {
        case Qt::Key_F2:
            return GameKey::StartCommand;
        case Qt::Key_F10:
            return GameKey::MenuBar;
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3:
        case Qt::Key_4:
        case Qt::Key_5:
            return GameKey::Digit;
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Tab:
            return GameKey::Next;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Backtab:
            return GameKey::Previous;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return GameKey::Choose;
        case Qt::Key_Escape:
            return GameKey::Dismiss;
        default:
            return std::nullopt;
    }
}

int DigitOf(const QKeyEvent& key) {
    // Qt's digit key codes are consecutive, so Key_3 gives 3, while Key_7 gives 7, out of range,
    // and so 0. Modifiers are not looked at here, only in GameKeyOf.
    const int digit = key.key() - Qt::Key_0;
    return digit >= 1 && digit <= 5 ? digit : 0;
}

}  // namespace porukamin
