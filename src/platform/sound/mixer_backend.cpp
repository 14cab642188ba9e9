// The sound backend module: SDL2_mixer behind the plain C interface of
// sound_backend_abi.h. Only SDL's audio subsystem is used.

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>

#include "platform/sound/sound_backend_abi.h"

#define PORUKAMIN_SOUND_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kOutputRate = 48000;
constexpr Uint16 kOutputFormat = AUDIO_S16SYS;
constexpr int kOutputChannels = 2;
// 512 frames at 48 kHz, about 11 ms per buffer: a cue reaches the sink
// 10 to 20 ms after its play. Larger buffers pass 30 ms.
constexpr int kBufferFrames = 512;
// The mixing channel every cue plays on: a new cue replaces the old one.
constexpr int kCueChannel = 0;

// SDL_OpenAudioDevice never hands out more device ids than this.
constexpr SDL_AudioDeviceID kMaxDeviceId = 32;

struct Backend {
    int opens = 0;
    SDL_AudioDeviceID device = 0;  // 0 while the device is closed
    bool paused = false;
};

Backend backend;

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

// Opens the device paused. No format change is allowed, so that the chunks
// decoded for the first opening fit every later one.
bool OpenDevice() {
    const DeviceSet before = OpenDevices();
    if (Mix_OpenAudioDevice(kOutputRate, kOutputFormat, kOutputChannels, kBufferFrames, nullptr,
                            0) != 0) {
        return false;
    }
    backend.device = NewDevice(before);
    if (backend.device == 0) {
        SDL_SetError("the mixer's audio device was not found");
        Mix_CloseAudio();
        return false;
    }
    Mix_AllocateChannels(1);
    SDL_PauseAudioDevice(backend.device, 1);
    backend.paused = true;
    return true;
}

void CloseDevice() {
    if (backend.device == 0) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    backend.device = 0;
    backend.paused = false;
}

bool DeviceOpen() {
    return backend.opens > 0 && backend.device != 0;
}

}  // namespace

PORUKAMIN_SOUND_EXPORT int porukamin_sound_abi_version(void) {
    return PORUKAMIN_SOUND_ABI_VERSION;
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_open(void) {
    if (backend.opens > 0) {
        ++backend.opens;
        return 1;
    }
    // SDL would otherwise take over SIGINT and SIGTERM from the game.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    if (!OpenDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    backend.opens = 1;
    return 1;
}

PORUKAMIN_SOUND_EXPORT void porukamin_sound_close(void) {
    if (backend.opens == 0 || --backend.opens > 0) {
        return;
    }
    CloseDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

PORUKAMIN_SOUND_EXPORT const char* porukamin_sound_last_error(void) {
    return SDL_GetError();
}

PORUKAMIN_SOUND_EXPORT PorukaminSoundChunk* porukamin_sound_load_wav(const void* bytes,
                                                                     size_t size) {
    if (!DeviceOpen() || bytes == nullptr || size > static_cast<size_t>(SDL_MAX_SINT32)) {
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
    if (chunk == nullptr) {
        return 0;
    }
    const long long frame_bytes = SDL_AUDIO_BITSIZE(kOutputFormat) / 8 * kOutputChannels;
    const long long frames = ToMix(chunk)->alen / frame_bytes;
    return static_cast<int>((frames * 1000 + kOutputRate - 1) / kOutputRate);
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_play(PorukaminSoundChunk* chunk) {
    if (backend.opens == 0 || chunk == nullptr) {
        return 0;
    }
    if (backend.device == 0 && !OpenDevice()) {
        return 0;
    }
    Mix_PlayChannel(kCueChannel, ToMix(chunk), 0);
    SDL_PauseAudioDevice(backend.device, 0);
    backend.paused = false;
    return 1;
}

PORUKAMIN_SOUND_EXPORT void porukamin_sound_halt(void) {
    if (DeviceOpen()) {
        Mix_HaltChannel(-1);
    }
}

PORUKAMIN_SOUND_EXPORT const PorukaminSoundChunk* porukamin_sound_playing_chunk(void) {
    if (!DeviceOpen() || Mix_Playing(kCueChannel) == 0) {
        return nullptr;
    }
    return ToHandle(Mix_GetChunk(kCueChannel));
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_pause(void) {
    if (!DeviceOpen()) {
        return backend.opens > 0 ? 1 : 0;
    }
    if (Mix_Playing(-1) == 0) {
        SDL_PauseAudioDevice(backend.device, 1);
        backend.paused = true;
    }
    return backend.paused ? 1 : 0;
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_sleep(void) {
    if (DeviceOpen() && backend.paused) {
        CloseDevice();
    }
    return backend.opens > 0 && backend.device == 0 ? 1 : 0;
}

PORUKAMIN_SOUND_EXPORT int porukamin_sound_device_state(void) {
    if (backend.opens == 0) {
        return PORUKAMIN_SOUND_DEVICE_NONE;
    }
    if (backend.device == 0) {
        return PORUKAMIN_SOUND_DEVICE_ASLEEP;
    }
    return backend.paused ? PORUKAMIN_SOUND_DEVICE_PAUSED : PORUKAMIN_SOUND_DEVICE_PLAYING;
}
