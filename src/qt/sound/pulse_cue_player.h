#pragma once

// The cue player inside the sound module wherever a sound server runs
// (PulseAudio, or PipeWire's PulseAudio server): one playback stream that
// plays one cue at a time. A new cue replaces the one playing.
//
// The stream opens with the cues and stays open, corked between cues. A
// corked stream asks nothing of the server: the server's threads sleep, and
// its sink suspends after its idle time (module-suspend-on-idle), which
// powers the sound card down. Uncorking is one message on a connection
// that is already up, so the next cue after any silence starts as promptly
// as one in a quick run. (A stream that plays nothing but is not corked,
// as SDL 2 keeps its device, holds the sink awake: the server then renders
// silence for it hundreds of times a second.)
//
// Each cue goes to the server whole at its Play, so that nothing in the
// game has to keep up with the sink while it sounds; once the server has
// played it out, the stream is corked again. libpulse's threaded main loop
// runs the connection in a thread of its own, which sleeps while the stream
// is corked.

#include <pulse/pulseaudio.h>

#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/looks.h"
#include "qt/sound/cue_player.h"

namespace porukamin {

enum class StreamState {
    Unavailable,  // not started yet, or the server is gone: every cue is silence
    Closed,       // no cue could be loaded, so no stream was made
    Corked,       // open, and asking the server for nothing
    Playing,
};

class PulseCuePlayer final : public CuePlayer {
  public:
    // A player of the cue files k00.wav..k04.wav in cue_folder on the sound
    // server that libpulse finds (PULSE_SERVER, else the user's own), or
    // nothing when none answers. Connects at once; reads no file before
    // Preload.
    static std::unique_ptr<PulseCuePlayer> Connect(QString cue_folder, const QString& name);
    ~PulseCuePlayer() override;

    PulseCuePlayer(const PulseCuePlayer&) = delete;
    PulseCuePlayer& operator=(const PulseCuePlayer&) = delete;

    void Preload() override;
    void Play(Cue cue) override;
    void Stop() override;

    StreamState Stream() const;
    bool CueLoaded(Cue cue) const { return !PcmOf(cue).empty(); }
    // How long the cue plays, rounded up to whole milliseconds; 0 when it
    // is not loaded.
    int CueLengthMs(Cue cue) const;
    // The cue played last, until the server has played it out.
    std::optional<Cue> PlayingCue() const;
    // How often the stream was uncorked since the player was made: once for
    // each cue after a silence, not for a cue that cuts another.
    int Uncorks() const;

  private:
    PulseCuePlayer(QString cue_folder, const QString& name);

    class Lock;

    bool ConnectToServer();
    bool OpenStream();
    void Disconnect();
    bool Lost() const;
    bool AnyCueLoaded() const;
    void Reconnect();
    void LoadCues();
    // These four run with the main loop locked. WaitFor gives up (failed_)
    // after a deadline.
    void WaitFor(const bool& done);
    void Cork();
    void CheckAt(std::chrono::microseconds from_now);
    void CheckPlayedOut();

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnCheckTime(pa_mainloop_api* api, pa_time_event* event, const timeval* at,
                            void* self);
    static void OnTimingInfo(pa_stream* stream, int success, void* self);
    static void OnDeadline(pa_mainloop_api* api, pa_time_event* event, const timeval* at,
                           void* self);

    const std::vector<std::int16_t>& PcmOf(Cue cue) const { return pcm_[static_cast<int>(cue)]; }

    const QString cue_folder_;
    const std::string name_;  // as the sound server shows the game
    bool started_ = false;
    // Each cue at the stream's rate, in mono.
    std::array<std::vector<std::int16_t>, kCueCount> pcm_;
    // Not before this, after a reconnect that failed.
    std::chrono::steady_clock::time_point next_reconnect_{};

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* check_ = nullptr;

    // Shared with the main loop's thread, under its lock.
    bool connected_ = false;
    bool open_ = false;    // the stream is up
    bool failed_ = false;  // the connection or the stream failed, or timed out
    bool corked_ = true;
    bool played_out_ = false;  // the server holds nothing more of the cue
    std::optional<Cue> cue_;
    unsigned generation_ = 0;  // counts the cues and stops, to tell a stale check
    unsigned checked_ = 0;     // the generation the pending timing query is for
    int uncorks_ = 0;
};

}  // namespace porukamin
