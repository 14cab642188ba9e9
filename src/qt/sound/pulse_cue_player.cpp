#include "qt/sound/pulse_cue_player.h"

#include <QDir>
#include <QLoggingCategory>
#include <algorithm>
#include <new>
#include <utility>

#include "qt/sound/cue_decoder.h"
#include "qt/sound/cue_file.h"
#include "qt/sound/cue_player.h"

namespace porukamin {

namespace {

// Quiet unless asked for with QT_LOGGING_RULES="porukamin.sound.debug=true".
Q_LOGGING_CATEGORY(lcSound, kSoundLogCategory, QtInfoMsg)

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The cues are 16-bit mono at 48 kHz; a file in another layout is converted
// to that once, at loading.
constexpr pa_sample_spec kSpec{PA_SAMPLE_S16LE, 48000, 1};
// The latency the stream asks of the sink. The server renders that far
// ahead while a cue sounds, so a cue that cuts another waits at most about
// that long; the cue after a silence starts as soon as the sink is running.
constexpr microseconds kLatency = milliseconds(20);
// A sound server answers a connection, and makes a stream, within
// milliseconds; one that does not within this time is taken for none, so
// that the game never waits long.
constexpr microseconds kAnswerDeadline = milliseconds(1500);
// When the server should have played the cue out, it is asked; until it has,
// it is asked again this often.
constexpr microseconds kCheckEvery = milliseconds(50);
// A failed reconnect is not tried again before this.
constexpr milliseconds kReconnectPause = milliseconds(2000);

constexpr std::array<Cue, kCueCount> kAllCues{Cue::CardTurn, Cue::FirstTryFind, Cue::Miss,
                                              Cue::LastChance, Cue::LaterFind};

QString FileNameOf(Cue cue) {
    const std::string_view name = CueFileName(cue);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void Forget(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

microseconds LengthOf(const std::vector<std::int16_t>& pcm) {
    return microseconds(static_cast<long long>(pcm.size()) * 1000000 / kSpec.rate);
}

// Whether the server has taken the whole cue from the stream. PipeWire's
// PulseAudio server takes whole blocks of its graph and leaves the last few
// frames of a cue unread, while the stream no longer plays; a cue it has
// not yet begun to play would leave far more than a latency's worth unread.
bool PlayedOut(const pa_timing_info& timing) {
    const std::int64_t unread = timing.write_index - timing.read_index;
    return unread <= 0 ||
           (timing.playing == 0 &&
            unread < static_cast<std::int64_t>(pa_usec_to_bytes(kLatency.count(), &kSpec)));
}

}  // namespace

// The main loop's lock, for the calling thread's part of the connection.
class PulseCuePlayer::Lock {
  public:
    explicit Lock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Lock() { pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

  private:
    pa_threaded_mainloop* loop_;
};

PulseCuePlayer::PulseCuePlayer(QString cue_folder, const QString& name)
    : cue_folder_(std::move(cue_folder)), name_(name.toStdString()) {}

PulseCuePlayer::~PulseCuePlayer() {
    Disconnect();
}

std::unique_ptr<PulseCuePlayer> PulseCuePlayer::Connect(QString cue_folder, const QString& name) {
    std::unique_ptr<PulseCuePlayer> player(new PulseCuePlayer(std::move(cue_folder), name));
    if (!player->ConnectToServer()) {
        return nullptr;
    }
    return player;
}

bool PulseCuePlayer::ConnectToServer() {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        return false;
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, name_.c_str());
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "io.github.porukamin.Porukamin");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), name_.c_str(),
                                            properties);
    pa_proplist_free(properties);
    if (context_ == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context_, &OnContextState, this);
    // Never start a server of our own where none runs.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0) {
        qCDebug(lcSound) << "no sound server:" << pa_strerror(pa_context_errno(context_));
        return false;
    }
    const Lock lock(loop_);
    WaitFor(connected_);
    if (!connected_) {
        qCDebug(lcSound) << "no sound server:" << pa_strerror(pa_context_errno(context_));
    }
    return connected_;
}

void PulseCuePlayer::WaitFor(const bool& done) {
    pa_time_event* deadline = pa_context_rttime_new(
        context_, pa_rtclock_now() + kAnswerDeadline.count(), &OnDeadline, this);
    while (!done && !failed_) {
        pa_threaded_mainloop_wait(loop_);
    }
    pa_threaded_mainloop_get_api(loop_)->time_free(deadline);
}

void PulseCuePlayer::OnContextState(pa_context* context, void* self) {
    auto* player = static_cast<PulseCuePlayer*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        player->connected_ = true;
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        player->failed_ = true;
        player->connected_ = false;
        player->cue_.reset();
    }
    pa_threaded_mainloop_signal(player->loop_, 0);
}

void PulseCuePlayer::OnStreamState(pa_stream* stream, void* self) {
    auto* player = static_cast<PulseCuePlayer*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        player->open_ = true;
    } else if (!PA_STREAM_IS_GOOD(state)) {
        player->failed_ = true;
        player->open_ = false;
        player->cue_.reset();
    }
    pa_threaded_mainloop_signal(player->loop_, 0);
}

void PulseCuePlayer::OnDeadline(pa_mainloop_api* /*api*/, pa_time_event* /*event*/,
                                const timeval* /*at*/, void* self) {
    auto* player = static_cast<PulseCuePlayer*>(self);
    player->failed_ = true;
    pa_threaded_mainloop_signal(player->loop_, 0);
}

void PulseCuePlayer::Preload() {
    if (started_) {
        return;
    }
    started_ = true;
    LoadCues();
    // Opened now, long before the first cue, and kept open: corked, it costs
    // neither the game nor the server anything, and the first cue finds it
    // ready. With no cue to play, the connection is given up.
    if (!AnyCueLoaded() || !OpenStream()) {
        Disconnect();
    }
}

bool PulseCuePlayer::OpenStream() {
    if (loop_ == nullptr) {
        return false;
    }
    const Lock lock(loop_);
    if (!connected_) {
        return false;
    }
    stream_ = pa_stream_new(context_, name_.c_str(), &kSpec, nullptr);
    if (stream_ == nullptr) {
        return false;
    }
    corked_ = true;
    pa_stream_set_state_callback(stream_, &OnStreamState, this);
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kLatency.count(), &kSpec));
    // Playing starts with the cue's first frame; the default would wait for
    // a whole latency's worth after every cut.
    attributes.prebuf = static_cast<std::uint32_t>(pa_frame_size(&kSpec));
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
        return false;
    }
    WaitFor(open_);
    if (!open_) {
        qCDebug(lcSound) << "silent: no stream:" << pa_strerror(pa_context_errno(context_));
        return false;
    }
    check_ = pa_context_rttime_new(context_, PA_USEC_INVALID, &OnCheckTime, this);
    return true;
}

void PulseCuePlayer::Disconnect() {
    if (loop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_stop(loop_);
    if (check_ != nullptr) {
        pa_threaded_mainloop_get_api(loop_)->time_free(check_);
        check_ = nullptr;
    }
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    connected_ = false;
    open_ = false;
    failed_ = false;
    corked_ = true;
    cue_.reset();
}

bool PulseCuePlayer::Lost() const {
    if (loop_ == nullptr) {
        return true;
    }
    const Lock lock(loop_);
    return failed_ || !open_;
}

bool PulseCuePlayer::AnyCueLoaded() const {
    return std::any_of(kAllCues.begin(), kAllCues.end(),
                       [this](Cue cue) { return CueLoaded(cue); });
}

void PulseCuePlayer::Reconnect() {
    // The server went away (or restarts): a new connection, as at the start,
    // but not again and again while there is none.
    const auto now = std::chrono::steady_clock::now();
    if (now < next_reconnect_) {
        return;
    }
    qCDebug(lcSound) << "the sound server is gone; connecting again";
    Disconnect();
    if (!ConnectToServer() || !OpenStream()) {
        Disconnect();
        next_reconnect_ = now + kReconnectPause;
    }
}

void PulseCuePlayer::LoadCues() {
    const QDir folder(cue_folder_);
    int loaded = 0;
    for (Cue cue : kAllCues) {
        const QString path = folder.filePath(FileNameOf(cue));
        std::vector<std::int16_t>& pcm = pcm_[static_cast<int>(cue)];
        try {
            const std::optional<QByteArray> file = ReadCueFile(path);
            if (file) {
                pcm = DecodeCueToMono(*file, static_cast<int>(kSpec.rate));
                if (pcm.empty()) {
                    LogSilentCue(path, QStringLiteral("libsndfile reads no cue in it"));
                }
            }
        } catch (const std::bad_alloc&) {
            pcm = {};
            LogSilentCue(path, QStringLiteral("out of memory"));
        }
        loaded += CueLoaded(cue) ? 1 : 0;
    }
    qCDebug(lcSound) << loaded << "of" << kCueCount << "cues loaded from" << cue_folder_;
}

void PulseCuePlayer::Play(Cue cue) {
    Preload();
    if (!AnyCueLoaded()) {
        return;
    }
    if (Lost()) {
        Reconnect();
        if (Lost()) {
            return;
        }
    }
    const Lock lock(loop_);
    ++generation_;
    played_out_ = false;
    const std::vector<std::int16_t>& pcm = PcmOf(cue);
    if (!corked_) {
        // What is left of the cue before goes; the sink drops what it
        // rendered of it ahead, where it can.
        Forget(pa_stream_flush(stream_, nullptr, nullptr));
    }
    if (pcm.empty()) {
        // A cue that cannot be played is silence, which still replaces the
        // cue playing before.
        Cork();
        return;
    }
    // Copied by libpulse into the server's shared memory, whole.
    pa_stream_write(stream_, pcm.data(), pcm.size() * sizeof pcm[0], nullptr, 0, PA_SEEK_RELATIVE);
    if (corked_) {
        Forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
        corked_ = false;
        ++uncorks_;
    }
    cue_ = cue;
    CheckAt(LengthOf(pcm) + kCheckEvery);
}

void PulseCuePlayer::Stop() {
    if (loop_ == nullptr || stream_ == nullptr) {
        return;
    }
    const Lock lock(loop_);
    if (!open_ || corked_) {
        return;
    }
    ++generation_;
    Forget(pa_stream_flush(stream_, nullptr, nullptr));
    Cork();
}

void PulseCuePlayer::Cork() {
    cue_.reset();
    if (!corked_) {
        Forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
        corked_ = true;
    }
    pa_context_rttime_restart(context_, check_, PA_USEC_INVALID);
}

void PulseCuePlayer::CheckAt(microseconds from_now) {
    pa_context_rttime_restart(context_, check_, pa_rtclock_now() + from_now.count());
}

void PulseCuePlayer::OnCheckTime(pa_mainloop_api* /*api*/, pa_time_event* /*event*/,
                                 const timeval* /*at*/, void* self) {
    static_cast<PulseCuePlayer*>(self)->CheckPlayedOut();
}

void PulseCuePlayer::CheckPlayedOut() {
    pa_context_rttime_restart(context_, check_, PA_USEC_INVALID);
    if (corked_ || !open_) {
        return;
    }
    if (played_out_) {
        Cork();
        return;
    }
    // A busy machine may have held the server back: the cue is corked only
    // once the server says it has taken all of it.
    checked_ = generation_;
    Forget(pa_stream_update_timing_info(stream_, &OnTimingInfo, this));
}

void PulseCuePlayer::OnTimingInfo(pa_stream* stream, int success, void* self) {
    auto* player = static_cast<PulseCuePlayer*>(self);
    if (player->corked_ || player->checked_ != player->generation_) {
        return;  // corked meanwhile, or a newer cue with a check of its own
    }
    const pa_timing_info* timing = success != 0 ? pa_stream_get_timing_info(stream) : nullptr;
    if (timing != nullptr && timing->read_index_corrupt == 0 && timing->write_index_corrupt == 0 &&
        PlayedOut(*timing)) {
        // The sink has it all; it sounds for the sink's latency more, and is
        // corked then, so that corking cuts none of it.
        player->played_out_ = true;
        player->CheckAt(microseconds(timing->sink_usec) + kCheckEvery);
    } else {
        player->CheckAt(kCheckEvery);
    }
}

StreamState PulseCuePlayer::Stream() const {
    if (started_ && !AnyCueLoaded()) {
        return StreamState::Closed;
    }
    if (!started_ || loop_ == nullptr) {
        return StreamState::Unavailable;
    }
    const Lock lock(loop_);
    if (!open_) {
        return StreamState::Unavailable;
    }
    return corked_ ? StreamState::Corked : StreamState::Playing;
}

int PulseCuePlayer::CueLengthMs(Cue cue) const {
    const auto frames = static_cast<long long>(PcmOf(cue).size());
    return static_cast<int>((frames * 1000 + kSpec.rate - 1) / kSpec.rate);
}

std::optional<Cue> PulseCuePlayer::PlayingCue() const {
    if (loop_ == nullptr) {
        return std::nullopt;
    }
    const Lock lock(loop_);
    return cue_;
}

int PulseCuePlayer::Uncorks() const {
    if (loop_ == nullptr) {
        return 0;
    }
    const Lock lock(loop_);
    return uncorks_;
}

}  // namespace porukamin
