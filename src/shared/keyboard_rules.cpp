#include "shared/keyboard_rules.h"

#include <algorithm>

#include "game/game.h"
#include "game/game_state.h"

namespace porukamin {

KeyboardRules::KeyboardRules(Game& game) : game_(game) {}

bool KeyboardRules::GuessAwaited() const {
    return game_.State().Accepting == 1 && !game_.Busy();
}

bool KeyboardRules::Focusable(int position) const {
    const GameState& s = game_.State();
    return GuessAwaited() && position >= 1 && position <= CardsInPlay(s.CardsSetting) &&
           s.Tried(position) == 0;
}

bool KeyboardRules::RingShown() const {
    return last_input_ == LastInput::Keyboard && GuessAwaited();
}

std::optional<int> KeyboardRules::RingPlace() const {
    if (!RingShown()) {
        return std::nullopt;
    }
    return focused_;
}

KeyAnswer KeyboardRules::OnKey(GameKey key, int digit, bool repeat) {
    switch (key) {
        case GameKey::MenuBar:
            return KeyAnswer::OpenMenuBar;
        case GameKey::StartCommand:
            last_input_ = LastInput::Keyboard;
            Refresh();
            return repeat ? KeyAnswer::Done : KeyAnswer::StartCommand;
        case GameKey::Digit:
            if (!repeat) {
                Guess(digit);
            }
            return KeyAnswer::Done;
        case GameKey::Next:
            MoveFocus(+1);
            return KeyAnswer::Done;
        case GameKey::Previous:
            MoveFocus(-1);
            return KeyAnswer::Done;
        case GameKey::Choose:
            if (!repeat) {
                GuessFocused();
            }
            return KeyAnswer::Done;
        case GameKey::Dismiss:
            return KeyAnswer::Done;
    }
    return KeyAnswer::Done;
}

void KeyboardRules::OnMouse() {
    last_input_ = LastInput::Mouse;
}

void KeyboardRules::Refresh() {
    const int cards = CardsInPlay(game_.State().CardsSetting);
    focused_ = std::clamp(focused_, 1, cards);
    // A place turned up by a miss takes no guess: the ring moves on to the
    // next face-down place.
    if (GuessAwaited() && !Focusable(focused_)) {
        focused_ = Walk(focused_, +1);
    }
}

void KeyboardRules::Guess(int position) {
    last_input_ = LastInput::Keyboard;
    game_.OnPlaceClick(position);
    // A guess the game took opens a message; the ring follows it there. A
    // place out of play or barred takes no guess and the ring stays.
    if (game_.Busy()) {
        focused_ = position;
    }
    Refresh();
}

// A key that finds the ring hidden only shows it.
void KeyboardRules::GuessFocused() {
    const bool shown = RingShown();
    last_input_ = LastInput::Keyboard;
    if (shown) {
        Guess(focused_);
    } else {
        Refresh();
    }
}

void KeyboardRules::MoveFocus(int step) {
    const bool shown = RingShown();
    last_input_ = LastInput::Keyboard;
    if (shown) {
        focused_ = Walk(focused_ + step, step);
    }
    Refresh();
}

int KeyboardRules::Walk(int start, int step) const {
    const int cards = CardsInPlay(game_.State().CardsSetting);
    for (int i = 0; i < cards; ++i) {
        const int position = ((start - 1 + i * step) % cards + cards) % cards + 1;
        if (Focusable(position)) {
            return position;
        }
    }
    return std::clamp(start, 1, cards);
}

}  // namespace porukamin
