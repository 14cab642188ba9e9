#pragma once

// The sound backend module, opened at run time with QLibrary. Nothing here
// links SDL: when the module, SDL2_mixer or one of the module's functions is
// missing, Load gives nothing and the game stays silent.

#include <QString>
#include <memory>

#include "platform/sound/sound_backend_abi.h"

namespace porukamin {

enum class DeviceState {
    None,     // not opened, or opening failed
    Playing,  // open and running
    Paused,   // open and paused
    Asleep,   // closed until the next play
};

class SoundBackend {
  public:
    using Chunk = PorukaminSoundChunk;

    // The backend in the module file at path, or null (with why set) when it
    // cannot be loaded or lacks a function.
    static std::unique_ptr<SoundBackend> Load(const QString& path, QString* why);

    bool Open() const;
    void Close() const;
    QString LastError() const;

    Chunk* LoadWav(const QByteArray& bytes) const;
    void FreeChunk(Chunk* chunk) const;
    int ChunkMs(const Chunk* chunk) const;

    // False when the sleeping device could not be opened again.
    bool Play(Chunk* chunk) const;
    void Halt() const;
    const Chunk* PlayingChunk() const;

    // Pauses the device unless a chunk plays; true when it is at rest.
    bool Pause() const;
    // Closes a paused device until the next play; true when it sleeps.
    bool Sleep() const;
    DeviceState State() const;

    struct Functions {
        decltype(&porukamin_sound_abi_version) abi_version;
        decltype(&porukamin_sound_open) open;
        decltype(&porukamin_sound_close) close;
        decltype(&porukamin_sound_last_error) last_error;
        decltype(&porukamin_sound_load_wav) load_wav;
        decltype(&porukamin_sound_free_chunk) free_chunk;
        decltype(&porukamin_sound_chunk_ms) chunk_ms;
        decltype(&porukamin_sound_play) play;
        decltype(&porukamin_sound_halt) halt;
        decltype(&porukamin_sound_playing_chunk) playing_chunk;
        decltype(&porukamin_sound_pause) pause;
        decltype(&porukamin_sound_sleep) sleep;
        decltype(&porukamin_sound_device_state) device_state;
    };

  private:
    explicit SoundBackend(const Functions& functions) : functions_(functions) {}

    Functions functions_;
};

}  // namespace porukamin
