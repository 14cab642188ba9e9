// A module that offers only part of the sound backend's functions. Opening
// it must give silence: a player that used it would call a missing function.

#include "platform/sound/sound_backend_abi.h"

extern "C" __attribute__((visibility("default"))) int porukamin_sound_abi_version(void) {
    return PORUKAMIN_SOUND_ABI_VERSION;
}

extern "C" __attribute__((visibility("default"))) int porukamin_sound_open(void) {
    return 1;
}
