#pragma once

// The cue player of the game: SDL2_mixer in the sound backend module, which
// it opens on demand. Besides the CuePlayer contract it tells a test what it
// holds and what the device does.
//
// The device is paused as soon as a cue has ended, and closed after a while
// of silence: a paused SDL 2 device still wakes its mixer thread for every
// buffer, about 90 times a second. The next cue opens it again.

#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "game/looks.h"
#include "platform/sound/cue_player.h"
#include "platform/sound/sound_backend.h"

namespace porukamin {

// Long enough that the device stays open through the game's own pauses
// between cues (up to 900 ms); it closes only while the game waits on the
// player.
constexpr int kSleepAfterSilenceMs = 2000;

class MixerCuePlayer final : public CuePlayer {
  public:
    // Plays the cue files in cue_folder through the backend module at
    // module_path. Neither is touched before the first Preload or Play.
    MixerCuePlayer(QString cue_folder, QString module_path,
                   int sleep_after_silence_ms = kSleepAfterSilenceMs);
    ~MixerCuePlayer() override;

    MixerCuePlayer(const MixerCuePlayer&) = delete;
    MixerCuePlayer& operator=(const MixerCuePlayer&) = delete;

    void Preload() override;
    void Play(Cue cue) override;
    void Stop() override;

    // Whether cues can sound: the backend loaded and the device opened.
    bool DeviceOpen() const { return backend_ != nullptr; }
    DeviceState Device() const;
    bool CueLoaded(Cue cue) const;
    // How long the cue plays, or 0 when it is not loaded.
    int CueLengthMs(Cue cue) const;
    std::optional<Cue> PlayingCue() const;

  private:
    void LoadCues();
    void PauseWhenQuiet();
    void GoSilent();
    SoundBackend::Chunk*& ChunkOf(Cue cue) { return chunks_[static_cast<int>(cue)]; }
    const SoundBackend::Chunk* ChunkOf(Cue cue) const { return chunks_[static_cast<int>(cue)]; }

    const QString cue_folder_;
    const QString module_path_;
    bool preload_tried_ = false;
    // Set only while cues can sound.
    std::unique_ptr<SoundBackend> backend_;
    std::array<SoundBackend::Chunk*, kCueCount> chunks_{};
    QTimer pause_timer_;
    QTimer sleep_timer_;
};

}  // namespace porukamin
