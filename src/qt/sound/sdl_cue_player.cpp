#include "qt/sound/sdl_cue_player.h"

#include <SDL.h>

#include <QDir>
#include <QLoggingCategory>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "qt/sound/alsa_messages.h"
#include "qt/sound/cue_file.h"
#include "qt/sound/cue_player.h"
#include "shared/wave_check.h"

namespace porukamin {

namespace {

// Quiet unless asked for with QT_LOGGING_RULES="porukamin.sound.debug=true".
Q_LOGGING_CATEGORY(lcSound, kSoundLogCategory, QtInfoMsg)

// The device's format, which every cue is converted to once, at loading.
// The device is opened with no change allowed: SDL converts to whatever the
// hardware wants, and a reopened device takes the same cues.
constexpr int kRate = 48000;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
// Stereo, though every cue is mono: with stereo buffers SDL's PulseAudio
// stream wakes the process about a third less often than with mono ones of
// the same length.
constexpr int kChannels = 2;
constexpr int kFrameBytes = SDL_AUDIO_BITSIZE(kFormat) / 8 * kChannels;
// 512 frames, about 11 ms per buffer: a cue reaches the sink 10 to 20 ms
// after its play. Larger buffers pass 30 ms.
constexpr int kBufferFrames = 512;

constexpr std::array<Cue, kCueCount> kAllCues{Cue::CardTurn, Cue::FirstTryFind, Cue::Miss,
                                              Cue::LastChance, Cue::LaterFind};

using Wav = std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)>;

// Whether SDL's reading of a file is a cue's: its rate, channels and length
// (the file's header said so already; SDL decodes some formats itself).
bool IsCue(const SDL_AudioSpec& spec, Uint32 bytes) {
    const int frame_bytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    return spec.freq >= static_cast<int>(kLowestCueRate) &&
           spec.freq <= static_cast<int>(kHighestCueRate) && spec.channels >= 1 &&
           spec.channels <= kMostCueChannels && frame_bytes > 0 &&
           bytes / static_cast<Uint32>(frame_bytes) <=
               static_cast<Uint32>(spec.freq) * kLongestCueSeconds;
}

// A WAV file held in memory, in the device's format; empty when SDL cannot
// read or convert it, or it is no cue. The whole cue is converted in one
// go, so that the resampler keeps its last samples.
std::vector<std::uint8_t> DecodeWav(const QByteArray& file) {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(file.constData(), static_cast<int>(file.size())), 1,
                       &spec, &samples, &bytes) == nullptr) {
        return {};
    }
    const Wav wav(samples, &SDL_FreeWAV);
    if (!IsCue(spec, bytes)) {
        return {};
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kFormat, kChannels, kRate) <
        0) {
        return {};
    }
    std::vector<std::uint8_t> pcm(std::size_t{bytes} * static_cast<std::size_t>(cvt.len_mult));
    std::copy_n(wav.get(), bytes, pcm.begin());
    cvt.buf = pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        return {};
    }
    pcm.resize(static_cast<std::size_t>(cvt.len_cvt - cvt.len_cvt % kFrameBytes));
    return pcm;
}

QString FileNameOf(Cue cue) {
    const std::string_view name = CueFileName(cue);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

SdlCuePlayer::SdlCuePlayer(QString cue_folder) : cue_folder_(std::move(cue_folder)) {}

SdlCuePlayer::~SdlCuePlayer() {
    GoSilent();
}

void SdlCuePlayer::Preload() {
    if (started_) {
        return;
    }
    started_ = true;
    // SDL would otherwise take over SIGINT and SIGTERM from the game.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    RouteAlsaMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        qCDebug(lcSound) << "silent: no audio driver:" << SDL_GetError();
        return;
    }
    audio_ = true;
    LoadCues();
    // Opened now, long before the first cue, and kept open: fed nothing, it
    // costs no wake-ups, and the first cue finds it ready.
    if (std::any_of(kAllCues.begin(), kAllCues.end(), [this](Cue cue) { return CueLoaded(cue); }) &&
        !OpenDevice()) {
        GoSilent();
    }
}

void SdlCuePlayer::Fill(void* self, std::uint8_t* out, int bytes) {
    static_cast<SdlCuePlayer*>(self)->FillBuffer(out, static_cast<std::size_t>(bytes));
}

void SdlCuePlayer::FillBuffer(std::uint8_t* out, std::size_t bytes) {
    // SDL holds its device lock around this call, so the player never calls
    // what takes that lock (pausing, locking, queueing) while the device is
    // open; closing wakes this wait first.
    std::unique_lock lock(feed_mutex_);
    // With nothing to play the thread waits here rather than hand SDL a
    // buffer of silence, so that neither it nor the sound server's stream
    // wakes until the next cue.
    feed_wake_.wait(lock, [this] { return rest_bytes_ > 0 || closing_; });
    const std::size_t taken = std::min(bytes, rest_bytes_);
    if (taken > 0) {
        std::memcpy(out, rest_, taken);
        rest_ += taken;
        rest_bytes_ -= taken;
    }
    std::memset(out + taken, 0, bytes - taken);  // silence in signed 16 bits
    if (rest_bytes_ == 0) {
        cue_.reset();
    }
    ++buffers_fed_;
}

bool SdlCuePlayer::OpenDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = kFormat;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlCuePlayer::Fill;
    wanted.userdata = this;
    {
        const std::lock_guard lock(feed_mutex_);
        closing_ = false;
        buffers_fed_ = 0;
    }
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        qCDebug(lcSound) << "silent: no audio device:" << SDL_GetError();
        return false;
    }
    // Unpaused for good: the fill decides what plays. (Pausing would take
    // SDL's lock, which the fill holds while it waits.)
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlCuePlayer::CloseDevice() {
    if (device_ == 0) {
        return;
    }
    {
        const std::lock_guard lock(feed_mutex_);
        closing_ = true;
        cue_.reset();
        rest_bytes_ = 0;
    }
    feed_wake_.notify_all();
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

bool SdlCuePlayer::DeviceLost() const {
    // SDL stops a device whose server or card went away; the fill is still
    // called, and plays to nowhere.
    return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlCuePlayer::LoadCues() {
    const QDir folder(cue_folder_);
    int loaded = 0;
    for (Cue cue : kAllCues) {
        const QString path = folder.filePath(FileNameOf(cue));
        std::vector<std::uint8_t>& pcm = pcm_[static_cast<int>(cue)];
        try {
            const std::optional<QByteArray> file = ReadCueFile(path);
            if (file) {
                pcm = DecodeWav(*file);
                if (pcm.empty()) {
                    LogSilentCue(path, QStringLiteral("SDL reads no cue in it"));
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

void SdlCuePlayer::Play(Cue cue) {
    Preload();
    if (!audio_ || device_ == 0) {
        return;
    }
    if (DeviceLost()) {
        qCDebug(lcSound) << "device lost; opening it again";
        CloseDevice();
        if (!OpenDevice()) {
            GoSilent();
            return;
        }
    }
    const std::vector<std::uint8_t>& pcm = PcmOf(cue);
    {
        // A cue that cannot be played is silence, which still replaces the
        // cue playing before.
        const std::lock_guard lock(feed_mutex_);
        rest_ = pcm.data();
        rest_bytes_ = pcm.size();
        cue_ = pcm.empty() ? std::nullopt : std::optional<Cue>(cue);
    }
    feed_wake_.notify_all();
}

void SdlCuePlayer::Stop() {
    const std::lock_guard lock(feed_mutex_);
    rest_bytes_ = 0;
    cue_.reset();
}

void SdlCuePlayer::GoSilent() {
    CloseDevice();
    if (audio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_ = false;
    }
    pcm_ = {};
}

DeviceState SdlCuePlayer::Device() const {
    if (!audio_) {
        return DeviceState::Unavailable;
    }
    if (device_ == 0) {
        return DeviceState::Closed;
    }
    const std::lock_guard lock(feed_mutex_);
    return rest_bytes_ > 0 ? DeviceState::Playing : DeviceState::Idle;
}

int SdlCuePlayer::CueLengthMs(Cue cue) const {
    const long long frames = static_cast<long long>(PcmOf(cue).size()) / kFrameBytes;
    return static_cast<int>((frames * 1000 + kRate - 1) / kRate);
}

std::optional<Cue> SdlCuePlayer::PlayingCue() const {
    const std::lock_guard lock(feed_mutex_);
    return cue_;
}

long long SdlCuePlayer::BuffersFed() const {
    const std::lock_guard lock(feed_mutex_);
    return buffers_fed_;
}

}  // namespace porukamin
