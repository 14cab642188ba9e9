#pragma once

// The cue player of the game: SDL2_mixer in the sound backend module, which
// it opens on demand. Besides the CuePlayer contract it tells a test what it
// holds and what the device does.

#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "game/looks.h"
#include "platform/sound/cue_player.h"
#include "platform/sound/sound_backend.h"

namespace porukamin {

class MixerCuePlayer final : public CuePlayer {
  public:
    // Plays the cue files in cue_folder through the backend module at
    // module_path. Neither is touched before the first Preload or Play.
    MixerCuePlayer(QString cue_folder, QString module_path);
    ~MixerCuePlayer() override;

    MixerCuePlayer(const MixerCuePlayer&) = delete;
    MixerCuePlayer& operator=(const MixerCuePlayer&) = delete;

    void Preload() override;
    void Play(Cue cue) override;
    void Stop() override;

    bool DeviceOpen() const { return backend_ != nullptr; }
    // The device rests (paused, its mixer thread parked) while nothing plays.
    bool DeviceIdle() const;
    bool CueLoaded(Cue cue) const;
    // How long the cue plays, or 0 when it is not loaded.
    int CueLengthMs(Cue cue) const;
    std::optional<Cue> PlayingCue() const;

  private:
    void LoadCues();
    void IdleWhenQuiet();
    SoundBackend::Chunk*& ChunkOf(Cue cue) { return chunks_[static_cast<int>(cue)]; }
    const SoundBackend::Chunk* ChunkOf(Cue cue) const { return chunks_[static_cast<int>(cue)]; }

    const QString cue_folder_;
    const QString module_path_;
    bool preload_tried_ = false;
    // Set only while the device is open.
    std::unique_ptr<SoundBackend> backend_;
    std::array<SoundBackend::Chunk*, kCueCount> chunks_{};
    QTimer idle_timer_;
};

}  // namespace porukamin
