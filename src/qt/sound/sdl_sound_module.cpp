#include "qt/sound/sdl_cue_player.h"
#include "qt/sound/sound_module.h"

porukamin::CuePlayer* porukamin_make_cue_player(const QString& folder) {
    return new porukamin::SdlCuePlayer(folder);
}
