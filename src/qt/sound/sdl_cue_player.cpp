#include "qt/sound/sdl_cue_player.h"

#include <SDL.h>

#include <QDir>
#include <QLoggingCategory>
#include <algorithm>
#include <memory>
#include <utility>

#include "qt/sound/alsa_messages.h"
#include "qt/sound/cue_file.h"

namespace porukamin {

namespace {

// Quiet unless asked for with QT_LOGGING_RULES="porukamin.sound.debug=true".
Q_LOGGING_CATEGORY(lcSound, "porukamin.sound", QtInfoMsg)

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

// After a cue's length, the device may still be playing its last buffer.
constexpr int kTailMs = 30;
// How soon to look again when a cue still plays at its expected end.
constexpr int kRecheckMs = 20;

constexpr std::array<Cue, kCueCount> kAllCues{Cue::CardTurn, Cue::FirstTryFind, Cue::Miss,
                                              Cue::LastChance, Cue::LaterFind};

using Wav = std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)>;

// A WAV file held in memory, in the device's format; empty when SDL cannot
// read or convert it. The whole cue is converted in one go, so that the
// resampler keeps its last samples.
std::vector<std::uint8_t> DecodeWav(const QByteArray& file) {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(file.constData(), static_cast<int>(file.size())), 1,
                       &spec, &samples, &bytes) == nullptr) {
        return {};
    }
    const Wav wav(samples, &SDL_FreeWAV);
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

SdlCuePlayer::SdlCuePlayer(QString cue_folder, std::chrono::milliseconds close_after_silence)
    : cue_folder_(std::move(cue_folder)) {
    pause_timer_.setSingleShot(true);
    QObject::connect(&pause_timer_, &QTimer::timeout, &pause_timer_, [this] { PauseOnceQuiet(); });
    close_timer_.setSingleShot(true);
    close_timer_.setInterval(close_after_silence);
    QObject::connect(&close_timer_, &QTimer::timeout, &close_timer_, [this] { CloseDevice(); });
}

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
    // The device stays closed until the first cue: open, even paused, it
    // would keep SDL's audio thread streaming silence to the sound server.
    LoadCues();
}

bool SdlCuePlayer::OpenDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = kFormat;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        qCDebug(lcSound) << "silent: no audio device:" << SDL_GetError();
    }
    return device_ != 0;
}

void SdlCuePlayer::CloseDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void SdlCuePlayer::LoadCues() {
    const QDir folder(cue_folder_);
    int loaded = 0;
    for (Cue cue : kAllCues) {
        const std::optional<QByteArray> file = ReadCueFile(folder.filePath(FileNameOf(cue)));
        if (file) {
            pcm_[static_cast<int>(cue)] = DecodeWav(*file);
        }
        loaded += CueLoaded(cue) ? 1 : 0;
    }
    qCDebug(lcSound) << loaded << "of" << kCueCount << "cues loaded from" << cue_folder_;
}

void SdlCuePlayer::Play(Cue cue) {
    Preload();
    if (!audio_) {
        return;
    }
    const std::vector<std::uint8_t>& pcm = PcmOf(cue);
    if (pcm.empty()) {
        // A cue that cannot be played is silence, which still replaces the
        // cue playing before.
        Stop();
        return;
    }
    if (device_ == 0 && !OpenDevice()) {
        GoSilent();
        return;
    }
    close_timer_.stop();
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size()));
    SDL_PauseAudioDevice(device_, 0);
    queued_ = cue;
    pause_timer_.start(CueLengthMs(cue) + kTailMs);
}

void SdlCuePlayer::Stop() {
    if (device_ != 0) {
        SDL_ClearQueuedAudio(device_);
        PauseOnceQuiet();
    }
}

void SdlCuePlayer::PauseOnceQuiet() {
    if (SDL_GetQueuedAudioSize(device_) > 0) {
        pause_timer_.start(kRecheckMs);
        return;
    }
    pause_timer_.stop();
    queued_.reset();
    // The close timer runs from the first moment of each silence.
    if (device_ != 0 && !close_timer_.isActive()) {
        SDL_PauseAudioDevice(device_, 1);
        close_timer_.start();
    }
}

void SdlCuePlayer::GoSilent() {
    pause_timer_.stop();
    close_timer_.stop();
    CloseDevice();
    if (audio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_ = false;
    }
    pcm_ = {};
    queued_.reset();
}

DeviceState SdlCuePlayer::Device() const {
    if (!audio_) {
        return DeviceState::Unavailable;
    }
    if (device_ == 0) {
        return DeviceState::Closed;
    }
    return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING ? DeviceState::Playing
                                                                  : DeviceState::Paused;
}

int SdlCuePlayer::CueLengthMs(Cue cue) const {
    const long long frames = static_cast<long long>(PcmOf(cue).size()) / kFrameBytes;
    return static_cast<int>((frames * 1000 + kRate - 1) / kRate);
}

std::optional<Cue> SdlCuePlayer::PlayingCue() const {
    if (device_ == 0 || SDL_GetQueuedAudioSize(device_) == 0) {
        return std::nullopt;
    }
    return queued_;
}

}  // namespace porukamin
