#pragma once

// The cue player inside the sound module: SDL's own audio, one device with
// one queue. A cue is queued whole; a new cue clears the queue first, so it
// cuts the one playing.
//
// An open SDL device wakes its thread for every buffer, even paused (about
// 100 times a second with the dummy driver, 600 with PulseAudio), so the
// device opens only with a cue, is paused as soon as the cue has ended and is
// closed after a while of silence; the next cue opens it again.

#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/looks.h"
#include "qt/sound/cue_player.h"

namespace porukamin {

// Long enough that the device stays open through the game's own pauses
// between cues (up to 900 ms); it closes only while the game waits on the
// player.
constexpr std::chrono::milliseconds kCloseAfterSilence{2000};

enum class DeviceState {
    Unavailable,  // not started yet, or no audio: every cue is silence
    Closed,       // before the first cue and after a silence; a cue opens it
    Paused,
    Playing,
};

class SdlCuePlayer final : public CuePlayer {
  public:
    // Plays the cue files k00.wav..k04.wav in cue_folder.
    explicit SdlCuePlayer(QString cue_folder,
                          std::chrono::milliseconds close_after_silence = kCloseAfterSilence);
    ~SdlCuePlayer() override;

    SdlCuePlayer(const SdlCuePlayer&) = delete;
    SdlCuePlayer& operator=(const SdlCuePlayer&) = delete;

    void Preload() override;
    void Play(Cue cue) override;
    void Stop() override;

    DeviceState Device() const;
    bool CueLoaded(Cue cue) const { return !PcmOf(cue).empty(); }
    // How long the cue plays, rounded up to whole milliseconds; 0 when it
    // is not loaded.
    int CueLengthMs(Cue cue) const;
    // The cue queued last, while the device still has some of it to play.
    std::optional<Cue> PlayingCue() const;

  private:
    bool OpenDevice();
    void CloseDevice();
    void LoadCues();
    void PauseOnceQuiet();
    void GoSilent();
    const std::vector<std::uint8_t>& PcmOf(Cue cue) const { return pcm_[static_cast<int>(cue)]; }

    const QString cue_folder_;
    bool started_ = false;
    bool audio_ = false;        // SDL's audio subsystem is running
    std::uint32_t device_ = 0;  // SDL's id of the open device; 0 while closed
    std::optional<Cue> queued_;
    // Each cue in the device's format, ready to queue.
    std::array<std::vector<std::uint8_t>, kCueCount> pcm_;
    QTimer pause_timer_;
    QTimer close_timer_;
};

}  // namespace porukamin
