/*
 * Builds the trace's lines from the control names and the values of each call, keeping no state. A
 * message's line breaks stay in its line as they came; LogText is a separate step, applied to a
 * finished line when it goes to a log.
 */
#include "shared/trace_lines.h"

#include "shared/control_names.h"

namespace porukamin::trace {

std::string Picture(Place place, Stock look) {
    return names::Of(place) + " " + names::Of(look);
}

std::string CounterText(Counter counter, std::string_view text) {
    return std::string(names::Of(counter)) + " " + std::string(text);
}

std::string Prompt(bool visible) {
    return visible ? "prompt shown" : "prompt hidden";
}

std::string MenuEnabled(Menu menu, bool enabled) {
    return std::string(names::Of(menu)) + (enabled ? " enabled" : " disabled");
}

std::string Checked(SettingsMenu menu, int index, bool checked) {
    return std::string(names::Of(menu)) + "(" + std::to_string(index) +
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
std::string Message(std::string_view text) {
    return "message " + std::string(text);
}
std::string Reseed() {
    return "reseed";
}
std::string CloseWindow() {
    return "close window";
}
std::string Announce(std::string_view text) {
    return "announce " + std::string(text);
}

std::string LogText(std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Only the pair CR LF is spelled out; a CR or LF alone is copied as it is. At the last
        // character substr yields just one, which cannot match, and the extra step of i passes
        // over the LF.
        if (line.substr(i, 2) == "\r\n") {
            text += "\\r\\n";
            ++i;
        } else {
            text += line[i];
        }
    }
    return text;
}

}  // namespace porukamin::trace
