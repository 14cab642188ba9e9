#pragma once

// The small vocabulary the game core shares with its front end: which place
// shows what, which counter, which menu, which sound. Nothing here knows a
// toolkit.

#include <array>
#include <string_view>

namespace porukamin {

// The six visible places: the target place and the five table places, left to right.
enum class Place : int { Target = 0, Table1, Table2, Table3, Table4, Table5 };

constexpr Place TablePlace(int position) {
    return static_cast<Place>(position);
}

// The thirteen stored looks a place can take over.
enum class Stock : int {
    CardBack = 0,
    IllustrationFace1,  // illustration faces of the values 1..5
    IllustrationFace2,
    IllustrationFace3,
    IllustrationFace4,
    IllustrationFace5,
    EmptyTablePlace,  // no picture: the table green shows
    EmptyTarget,      // no picture: the salmon of the target panel shows
    NumberFace1,      // number faces of the values 1..5
    NumberFace2,
    NumberFace3,
    NumberFace4,
    NumberFace5,
};

constexpr int kStockCount = 13;

// The two counters shown on the black panel.
enum class Counter : int {
    FirstTryFinds = 0,  // plays of the series whose target was found at the first click
    Plays,              // plays of the series so far
};

// Menu bar entries whose enabled state the game changes or might change.
enum class Menu : int {
    Start = 0,  // ｹﾞｰﾑｽﾀｰﾄ, a command on the bar itself
    Exit,       // 終了, likewise
    FaceSet,    // the submenu of the card faces
    CardCount,  // the submenu of the number of cards
    Speed,      // the submenu of the speed of the moves
    Help,
};

constexpr int kMenuCount = 6;

// The three settings menus; each is a group of items with one checked.
enum class SettingsMenu : int {
    Faces = 0,  // 数字, ｲﾗｽﾄ
    CardCount,  // ３枚, ４枚, ５枚
    Speed,      // 遅め, 普通, 早い
};

// The menu bar entry whose submenu holds the settings menu.
constexpr Menu MenuOf(SettingsMenu array) {
    switch (array) {
        case SettingsMenu::Faces:
            return Menu::FaceSet;
        case SettingsMenu::CardCount:
            return Menu::CardCount;
        case SettingsMenu::Speed:
            return Menu::Speed;
    }
    return Menu::FaceSet;
}

constexpr int ItemCount(SettingsMenu array) {
    return array == SettingsMenu::Faces ? 2 : 3;
}

// Every settings menu, in the menu bar's order.
constexpr std::array<SettingsMenu, 3> kSettingsMenus = {
    SettingsMenu::Faces, SettingsMenu::CardCount, SettingsMenu::Speed};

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
