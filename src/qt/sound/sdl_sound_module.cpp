/*
 * Builds the SDL cue player inside MakeGuarded; the name goes unused, since this player is
 * constructed from the folder alone.
 */
#include "qt/sound/guarded_cue_player.h"
#include "qt/sound/sdl_cue_player.h"
#include "qt/sound/sound_module.h"

porukamin::CuePlayer* porukamin_make_cue_player(const QString& folder,
                                                const QString& /*name*/) noexcept {
    return porukamin::MakeGuarded(
        [&folder] { return std::make_unique<porukamin::SdlCuePlayer>(folder); });
}
