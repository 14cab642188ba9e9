#pragma once

// The names the window's controls go by outside the program: their object
// names, which accessibility tools and the end-to-end tests find them by,
// and the words of the trace log. They are the names the window was first
// drawn with, kept as they were so that scripts written against the game keep
// working; the code itself calls things by what they are.

#include <string>
#include <string_view>

#include "game/looks.h"

namespace porukamin::names {

inline constexpr std::string_view kWindow = "Form1";
inline constexpr std::string_view kPrompt = "mes";
inline constexpr std::string_view kHitsCaption = "L01";
inline constexpr std::string_view kPlaysCaption = "L02";
inline constexpr std::string_view kTargetPanel = "Shape1";
inline constexpr std::string_view kCounterPanel = "Shape2";
inline constexpr std::string_view kHowToPlay = "mnuASOBI";
inline constexpr std::string_view kVersion = "mnuVER";

// "Pic0" is the target place, "Pic1".."Pic5" the table places.
inline std::string Of(Place place) {
    return "Pic" + std::to_string(static_cast<int>(place));
}

// "P00" to "P12", in the order of Stock.
inline std::string Of(Stock look) {
    const int n = static_cast<int>(look);
    return std::string(n < 10 ? "P0" : "P1") + std::to_string(n % 10);
}

inline std::string_view Of(Counter counter) {
    return counter == Counter::FirstTryFinds ? "L1" : "L2";
}

inline std::string_view Of(Menu menu) {
    constexpr std::string_view kMenus[] = {"mnuSTART", "mnuEND",   "mnuGARA",
                                           "mnuKAZU",  "mnuSPEED", "mnuHELP"};
    return kMenus[static_cast<int>(menu)];
}

// The group's name; its items are the name followed by their index ("mnuE0").
inline std::string_view Of(SettingsMenu menu) {
    constexpr std::string_view kGroups[] = {"mnuE", "mnuMAI", "mnuSOKU"};
    return kGroups[static_cast<int>(menu)];
}

}  // namespace porukamin::names
