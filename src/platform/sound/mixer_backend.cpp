// The sound backend module: SDL2_mixer behind the plain C interface of
// sound_backend_abi.h. Only SDL's audio subsystem is used.

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>

#include "platform/sound/sound_backend_abi.h"

#define PORUKAMIN_SOUND_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A chunk handed out is the Mix_Chunk itself, behind the opaque name.
PorukaminSoundChunk* ToHandle(Mix_Chunk* mix) {
    return reinterpret_cast<PorukaminSoundChunk*>(mix);
}

Mix_Chunk* ToMix(PorukaminSoundChunk* chunk) {
    return reinterpret_cast<Mix_Chunk*>(chunk);
}

const Mix_Chunk* ToMix(const PorukaminSoundChunk* chunk) {
    return reinterpret_cast<const Mix_Chunk*>(chunk);
}

constexpr int kOutputRate = 48000;
constexpr int kOutputChannels = 2;
// 512 frames at 48 kHz: about 11 ms of mixing ahead, which keeps the time
// from a play to the loudspeaker well below 30 ms.
constexpr int kBufferFrames = 512;
// The mixing channel every cue plays on: a new cue replaces the old one.
constexpr int kCueChannel = 0;

// SDL_OpenAudioDevice never hands out more device ids than this.
constexpr SDL_AudioDeviceID kMaxDeviceId = 32;

struct Backend {
    int opens = 0;
    SDL_AudioDeviceID device = 0;
    bool idle = false;
};

Backend backend;

using DeviceSet = std::array<bool, kMaxDeviceId + 1>;

DeviceSet OpenDevices() {
    DeviceSet open{};
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id) {
        open[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
    }
    return open;
}

// SDL_mixer does not tell which device it opened; it is the one that was
// not open before.
SDL_AudioDeviceID NewDevice(const DeviceSet& before) {
    const DeviceSet after = OpenDevices();
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id) {
        if (after[id] && !before[id]) {
            return id;
        }
    }
    return 0;
}

// A paused SDL 2 device still runs its mixer thread, which wakes every
// buffer (about 90 times a second) to write silence. Holding the device lock
// as well parks that thread until the lock is let go.
void Rest() {
    if (backend.idle) {
        return;
    }
    SDL_PauseAudioDevice(backend.device, 1);
    SDL_LockAudioDevice(backend.device);
    backend.idle = true;
}

void Wake() {
    if (!backend.idle) {
        return;
    }
    SDL_PauseAudioDevice(backend.device, 0);
    SDL_UnlockAudioDevice(backend.device);
    backend.idle = false;
}

bool OpenDevice() {
    // SDL would otherwise take over SIGINT and SIGTERM from the game.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    const DeviceSet before = OpenDevices();
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    backend.device = NewDevice(before);
    if (backend.device == 0) {
        SDL_SetError("the mixer's audio device was not found");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    backend.idle = false;
    Rest();
    return true;
}

}  // namespace

PORUKAMIN_SOUND_EXPORT int porukamin_sound_abi_version(void) {
    return PORUKAMIN_SOUND_ABI_VERSION;
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_open(void) {
    if (backend.opens == 0 && !OpenDevice()) {
        return 0;
    }
    ++backend.opens;
    return 1;
}

PORUKAMIN_SOUND_EXPORT void porukamin_sound_close(void) {
    if (backend.opens == 0 || --backend.opens > 0) {
        return;
    }
    // The parked mixer thread must run again, or closing would wait for it
    // forever.
    Wake();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    backend.device = 0;
}

PORUKAMIN_SOUND_EXPORT const char* porukamin_sound_last_error(void) {
    return SDL_GetError();
}

PORUKAMIN_SOUND_EXPORT PorukaminSoundChunk* porukamin_sound_load_wav(const void* bytes,
                                                                     size_t size) {
    if (backend.opens == 0 || bytes == nullptr || size > static_cast<size_t>(INT32_MAX)) {
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (source == nullptr) {
        return nullptr;
    }
    return ToHandle(Mix_LoadWAV_RW(source, 1));
}

PORUKAMIN_SOUND_EXPORT void porukamin_sound_free_chunk(PorukaminSoundChunk* chunk) {
    if (chunk != nullptr) {
        Mix_FreeChunk(ToMix(chunk));
    }
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_chunk_ms(const PorukaminSoundChunk* chunk) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (chunk == nullptr || Mix_QuerySpec(&rate, &format, &channels) == 0) {
        return 0;
    }
    const long long frame_bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    const long long frames = ToMix(chunk)->alen / frame_bytes;
    return static_cast<int>((frames * 1000 + rate - 1) / rate);
}

PORUKAMIN_SOUND_EXPORT void porukamin_sound_play(PorukaminSoundChunk* chunk) {
    if (backend.opens == 0 || chunk == nullptr) {
        return;
    }
    // Queued while the mixer thread is still parked, so that its first
    // buffer after waking already holds the cue.
    Mix_PlayChannel(kCueChannel, ToMix(chunk), 0);
    Wake();
}

PORUKAMIN_SOUND_EXPORT void porukamin_sound_halt(void) {
    if (backend.opens == 0) {
        return;
    }
    Mix_HaltChannel(-1);
}

PORUKAMIN_SOUND_EXPORT const PorukaminSoundChunk* porukamin_sound_playing_chunk(void) {
    if (backend.opens == 0 || Mix_Playing(kCueChannel) == 0) {
        return nullptr;
    }
    return ToHandle(Mix_GetChunk(kCueChannel));
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_idle(void) {
    if (backend.opens == 0) {
        return 0;
    }
    if (Mix_Playing(-1) == 0) {
        Rest();
    }
    return backend.idle ? 1 : 0;
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_is_idle(void) {
    return backend.opens > 0 && backend.idle ? 1 : 0;
}
