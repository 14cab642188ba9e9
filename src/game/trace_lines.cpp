/*
 * Turns calls and values of the game into short text lines, such as "Pic3 P07" for a place taking
 * a look. The functions keep no state: each builds its string from its arguments alone, so equal
 * calls give equal lines.
 */
#include "game/trace_lines.h"

namespace porukamin::trace {

namespace {
// Indexed by the Menu value, so the order must follow the enum and a new entry needs its name
// here.
constexpr const char* kMenuNames[] = {"mnuSTART", "mnuEND",   "mnuGARA",
                                      "mnuKAZU",  "mnuSPEED", "mnuHELP"};
constexpr const char* kArrayNames[] = {"mnuE", "mnuMAI", "mnuSOKU"};
}  // namespace

std::string PlaceName(Place place) {
    return "Pic" + std::to_string(static_cast<int>(place));
}

std::string StockName(Stock look) {
    const int n = static_cast<int>(look);
    // Pads to two digits: 7 gives "P07", 12 gives "P12". This holds only up to 19.
    return std::string(n < 10 ? "P0" : "P1") + std::to_string(n % 10);
}

std::string Picture(Place place, Stock look) {
    return PlaceName(place) + " " + StockName(look);
}

std::string CounterText(Counter counter, std::string_view text) {
    return std::string(counter == Counter::L1 ? "L1 " : "L2 ") + std::string(text);
}

std::string Prompt(bool visible) {
    return visible ? "prompt shown" : "prompt hidden";
}

std::string MenuEnabled(Menu menu, bool enabled) {
    return std::string(kMenuNames[static_cast<int>(menu)]) + (enabled ? " enabled" : " disabled");
}

std::string Checked(MenuArray array, int index, bool checked) {
    return std::string(kArrayNames[static_cast<int>(array)]) + "(" + std::to_string(index) +
           (checked ? ") checked" : ") unchecked");
}

std::string PlayCue(Cue cue) {
    return "cue " + std::string(CueFileName(cue));
}
std::string StopSound() {
    return "stop sound";
}
std::string Pause(int ms) {
    return "pause " + std::to_string(ms);
}
// Line breaks inside the text are kept, so one message may span several lines.
std::string Message(std::string_view text) {
    return "message " + std::string(text);
}
std::string Reseed() {
    return "reseed";
}
std::string CloseWindow() {
    return "close window";
}

}  // namespace porukamin::trace
