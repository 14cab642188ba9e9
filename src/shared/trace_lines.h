#pragma once

// One readable line for each call the game makes on its front end, e.g.
// "Pic1 P08", "L2 3", "cue k00.wav", "pause 200", "message ハズレ！".
// The core tests compare traces of these lines; the program can log them.

#include <string>
#include <string_view>

#include "game/looks.h"

namespace porukamin::trace {

std::string Picture(Place place, Stock look);
std::string CounterText(Counter counter, std::string_view text);
std::string Prompt(bool visible);
std::string MenuEnabled(Menu menu, bool enabled);
std::string Checked(SettingsMenu menu, int index, bool checked);
std::string PlayCue(Cue cue);
std::string StopSound();
std::string Pause(int ms);
std::string Message(std::string_view text);
std::string Reseed();
std::string CloseWindow();
// What the screen reader was told ("announce 1 と 3"); no call of the game.
std::string Announce(std::string_view text);

// A line as a log writes it, on one line of its own: a message's CR LF
// spelled out as the four characters \r\n.
std::string LogText(std::string_view line);

}  // namespace porukamin::trace
