#pragma once

// The numbers the Windows program gives its child windows (GetDlgCtrlID) and
// its menu commands (WM_COMMAND). Accessibility tools and test probes find
// the controls by them; each place's window text is its accessible name,
// each label's and counter's its caption.

#include <optional>

#include "game/looks.h"

namespace porukamin::win::ids {

// The places: the target place, then the table places left to right, one
// after the other in the order of Place.
inline constexpr int kTargetPlace = 1000;
inline constexpr int kPlaceCount = 6;

constexpr int Of(Place place) {
    return kTargetPlace + static_cast<int>(place);
}

// The place a child window's number stands for, if it is one.
constexpr std::optional<Place> PlaceOf(int id) {
    if (id < kTargetPlace || id >= kTargetPlace + kPlaceCount) {
        return std::nullopt;
    }
    return static_cast<Place>(id - kTargetPlace);
}

// The labels. The prompt is hidden (not visible) while no guess is awaited.
inline constexpr int kGuessPrompt = 1010;   // the prompt beside the card to find
inline constexpr int kHitsCaption = 1011;   // above the first-try finds
inline constexpr int kPlaysCaption = 1012;  // above the plays
inline constexpr int kHitsCounter = 1013;   // first-try finds of the series
inline constexpr int kPlaysCounter = 1014;  // plays of the series

constexpr int Of(Counter counter) {
    return counter == Counter::FirstTryFinds ? kHitsCounter : kPlaysCounter;
}

// The menu commands. The submenus (faces, card count, speed, help) have no
// number of their own: they are the third to sixth entries of the menu bar.
// The names the controls go by outside the program are in control_names.h.
inline constexpr int kNewGameCommand = 101;  // starts a series
inline constexpr int kQuitCommand = 102;     // closes the game
inline constexpr int kFaceItem0 = 110;       // number faces
inline constexpr int kFaceItem1 = 111;       // picture faces
inline constexpr int kThreeCardsItem = 120;
inline constexpr int kFourCardsItem = 121;
inline constexpr int kFiveCardsItem = 122;
inline constexpr int kSpeedItem0 = 130;  // slow
inline constexpr int kSpeedItem1 = 131;  // normal
inline constexpr int kSpeedItem2 = 132;  // fast
inline constexpr int kHowToPlay = 141;   // the help message
inline constexpr int kVersion = 142;     // the version message

// The item of a settings menu by its index; items of one menu are numbered
// one after the other.
constexpr int Of(SettingsMenu menu, int index) {
    constexpr int kFirst[] = {kFaceItem0, kThreeCardsItem, kSpeedItem0};
    return kFirst[static_cast<int>(menu)] + index;
}

// The message box: a top-level window owned by the game window, its text in
// a static child of this number, and one button, IDOK (1), the default.
inline constexpr int kMessageText = 1020;

}  // namespace porukamin::win::ids
