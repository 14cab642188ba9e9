#pragma once

// The controls of the game window that the game changes while it runs.

#include <array>

#include "game/looks.h"

class QAction;
class QLabel;

namespace porukamin {

class PicturePlace;

struct GameWindowControls {
    static constexpr int kMaxItems = 3;

    std::array<PicturePlace*, 6> places{};  // by Place
    std::array<QLabel*, 2> counters{};      // by Counter
    QLabel* prompt = nullptr;               // これと同じカードは？
    std::array<QAction*, 6> menus{};        // by Menu
    // by SettingsMenu, then item index; the slots past an array's count are null
    std::array<std::array<QAction*, kMaxItems>, 3> items{};
    QAction* how_to_play = nullptr;
    QAction* version = nullptr;

    PicturePlace* PlaceAt(Place place) const { return places[static_cast<std::size_t>(place)]; }
    QLabel* CounterAt(Counter counter) const { return counters[static_cast<std::size_t>(counter)]; }
    QAction* MenuAt(Menu menu) const { return menus[static_cast<std::size_t>(menu)]; }
    // Null for an index outside the array.
    QAction* ItemAt(SettingsMenu array, int index) const {
        if (index < 0 || index >= ItemCount(array)) {
            return nullptr;
        }
        return items[static_cast<std::size_t>(array)][static_cast<std::size_t>(index)];
    }
};

}  // namespace porukamin
