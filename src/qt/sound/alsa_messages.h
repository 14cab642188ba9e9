#pragma once

// SDL falls back to ALSA when no sound server answers. With no sound card
// either, alsa-lib prints a handful of error lines on the way to failing;
// the player then stays silent as it should, so the terminal should stay
// quiet too.

namespace porukamin {

// Sends alsa-lib's error messages to the sound log category
// (porukamin.sound.debug) instead of stderr. Does nothing where SDL was
// built without ALSA.
void RouteAlsaMessagesToLog();

}  // namespace porukamin
