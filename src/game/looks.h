#pragma once

// The small vocabulary the game core shares with its front end: which place
// shows what, which counter, which menu, which sound. Nothing here knows a
// toolkit.

#include <string_view>

namespace porukamin {

// The six visible places: the target place and the five table places, left to right.
enum class Place : int { Pic0 = 0, Pic1, Pic2, Pic3, Pic4, Pic5 };

constexpr Place TablePlace(int position) {
    return static_cast<Place>(position);
}

// The thirteen stored looks a place can take over.
//   P00        card back
//   P01..P05   illustration faces of the values 1..5
//   P06        empty table place (no picture: the table green shows)
//   P07        empty target place (no picture: the salmon shows)
//   P08..P12   number faces of the values 1..5
enum class Stock : int { P00 = 0, P01, P02, P03, P04, P05, P06, P07, P08, P09, P10, P11, P12 };

constexpr int kStockCount = 13;

// L1 counts first-click finds, L2 counts plays of the series.
enum class Counter : int { L1 = 0, L2 };

// Menu bar entries whose enabled state the game changes or might change.
enum class Menu : int { mnuSTART = 0, mnuEND, mnuGARA, mnuKAZU, mnuSPEED, mnuHELP };

// The three item arrays of the settings menus.
enum class MenuArray : int { mnuE = 0, mnuMAI, mnuSOKU };

constexpr int ItemCount(MenuArray array) {
    return array == MenuArray::mnuE ? 2 : 3;
}

// The five sound cues, one file each.
enum class Cue : int {
    CardTurn = 0,  // k00.wav: a card changes
    FirstTryFind,  // k01.wav: target found at the first click
    Miss,          // k02.wav: wrong click
    LastChance,    // k03.wav: found at the last possible click; series rating
    LaterFind,     // k04.wav: found after one or more wrong clicks
};

constexpr int kCueCount = 5;

constexpr std::string_view CueFileName(Cue cue) {
    switch (cue) {
        case Cue::CardTurn:
            return "k00.wav";
        case Cue::FirstTryFind:
            return "k01.wav";
        case Cue::Miss:
            return "k02.wav";
        case Cue::LastChance:
            return "k03.wav";
        case Cue::LaterFind:
            return "k04.wav";
    }
    return "k00.wav";
}

}  // namespace porukamin
