#pragma once

// The cue player of the SDL sound module, for where no sound server answers
// (the server's player is pulse_cue_player.h): SDL's own audio, one device
// that plays one cue at a time. A new cue replaces the one playing.
//
// The device opens with the cues and stays open, so that a cue after any
// silence starts as promptly as one in a quick run: a device that was closed
// has to be set up again. Open, the device is not fed silence: between cues
// SDL's audio thread sleeps inside the player's fill until the next cue, and
// the stream runs dry, which costs this process no wake-ups. (A paused SDL
// device would keep its thread streaming silence, about 100 buffers a
// second with the dummy driver and 600 with PulseAudio.) That holds for this
// process only: SDL 2 cannot cork, and a sound server keeps a stream that is
// open and not corked running, its sink awake and rendering silence for it
// hundreds of times a second. Hence the server's own player wherever a
// server answers.

#include <QString>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "game/looks.h"
#include "qt/sound/cue_player.h"

namespace porukamin {

enum class DeviceState {
    Unavailable,  // not started yet, or no audio: every cue is silence
    Closed,       // no cue could be loaded, so no device was opened
    Idle,         // open and fed nothing
    Playing,
};

class SdlCuePlayer final : public CuePlayer {
  public:
    // Plays the cue files k00.wav..k04.wav in cue_folder.
    explicit SdlCuePlayer(QString cue_folder);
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
    // The cue played last, while some of it is still to be handed to the
    // device.
    std::optional<Cue> PlayingCue() const;
    // How many buffers the device has been given since it opened.
    long long BuffersFed() const;

  private:
    // SDL's audio thread asks for the next buffer.
    static void Fill(void* self, std::uint8_t* out, int bytes);
    void FillBuffer(std::uint8_t* out, std::size_t bytes);
    bool OpenDevice();
    void CloseDevice();
    bool DeviceLost() const;
    void LoadCues();
    void GoSilent();
    const std::vector<std::uint8_t>& PcmOf(Cue cue) const { return pcm_[static_cast<int>(cue)]; }

    const QString cue_folder_;
    bool started_ = false;
    bool audio_ = false;        // SDL's audio subsystem is running
    std::uint32_t device_ = 0;  // SDL's id of the open device; 0 while closed
    // Each cue in the device's format, ready to play. Left alone while the
    // device is open: the audio thread reads them.
    std::array<std::vector<std::uint8_t>, kCueCount> pcm_;

    // Shared with the audio thread.
    mutable std::mutex feed_mutex_;
    std::condition_variable feed_wake_;
    std::optional<Cue> cue_;              // the cue played last, while some is left
    const std::uint8_t* rest_ = nullptr;  // what is left of it
    std::size_t rest_bytes_ = 0;
    bool closing_ = false;
    long long buffers_fed_ = 0;
};

}  // namespace porukamin
