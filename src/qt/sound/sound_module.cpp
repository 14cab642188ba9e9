/*
 * Hands the connection attempt to MakeGuarded as a callable, so that it is not made outside the
 * guard.
 */
#include "qt/sound/sound_module.h"

#include "qt/sound/guarded_cue_player.h"
#include "qt/sound/pulse_cue_player.h"

porukamin::CuePlayer* porukamin_make_cue_player(const QString& folder,
                                                const QString& name) noexcept {
    return porukamin::MakeGuarded([&] { return porukamin::PulseCuePlayer::Connect(folder, name); });
}
