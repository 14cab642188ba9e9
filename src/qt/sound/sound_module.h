#pragma once

// The one entry point of the sound module (libporukamin_sound.so), which the
// game opens at run time, after its window is up: SDL and the libraries it
// pulls in then cost nothing at start-up, and the game runs silent when the
// module or SDL is missing. Module and game are built together, so the
// player crosses the boundary as a C++ object.

#include <QString>
#include <QtGlobal>

namespace porukamin {
class CuePlayer;
}

// A player of the cue files in folder, owned by the caller; nothing is
// opened or read before its first Preload or Play.
extern "C" Q_DECL_EXPORT porukamin::CuePlayer* porukamin_make_cue_player(const QString& folder);

namespace porukamin {

using SoundModuleFactory = decltype(&porukamin_make_cue_player);
inline constexpr char kSoundModuleFactory[] = "porukamin_make_cue_player";

}  // namespace porukamin
