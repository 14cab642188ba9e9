#pragma once

// The one entry point of each sound module, which the game opens at run
// time, after its window is up: the sound libraries and those they pull in
// then cost nothing at start-up, and the game runs silent when no module
// or library is there. Two modules are built: libporukamin_sound.so plays
// through the sound server (libpulse), libporukamin_sound_sdl.so through
// SDL's own audio where no server answers (ALSA, PipeWire's own protocol,
// SDL's dummy driver). Modules and game are built together, so the player
// crosses the boundary as a C++ object.

#include <QString>
#include <QtGlobal>

namespace porukamin {
class CuePlayer;
}

// A player of the cue files in folder, owned by the caller, or null when
// this module cannot play here (no sound server answers); no cue file is
// read before its first Preload or Play. name is the game's name in the
// player's language, as the sound server shows it. No exception leaves the module:
// neither this call nor the player's (guarded_cue_player.h) throws.
extern "C" Q_DECL_EXPORT porukamin::CuePlayer* porukamin_make_cue_player(
    const QString& folder, const QString& name) noexcept;

namespace porukamin {

using SoundModuleFactory = decltype(&porukamin_make_cue_player);
inline constexpr char kSoundModuleFactory[] = "porukamin_make_cue_player";

}  // namespace porukamin
