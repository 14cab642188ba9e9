/*
 * Loads the sound module at most once, on the first Preload or Play, and plays cues through it.
 * Two single-shot timers carry the device down in steps: a successful Play starts the pause timer
 * for the cue's length, PauseWhenQuiet then starts the sleep timer, and that one closes the
 * device. A null backend_ is the one sign of silence, and since the load is never repeated,
 * GoSilent is final. The chunks are released through the backend, so they go before it does.
 */
#include "platform/sound/mixer_cue_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <utility>

#include "platform/sound/cue_file.h"

namespace porukamin {

namespace {

// Quiet unless asked for with QT_LOGGING_RULES="porukamin.sound.debug=true".
Q_LOGGING_CATEGORY(lcSound, "porukamin.sound", QtInfoMsg)

// After a cue's length, the device may still be mixing its last buffer.
constexpr int kTailMs = 30;
// How soon to look again when a cue still plays at its expected end.
constexpr int kRecheckMs = 20;

// A cue left out here would never be loaded, and std::array fills a short list with zero values
// without an error.
constexpr std::array<Cue, kCueCount> kAllCues{Cue::CardTurn, Cue::FirstTryFind, Cue::Miss,
                                              Cue::LastChance, Cue::LaterFind};

QString FileNameOf(Cue cue) {
    const std::string_view name = CueFileName(cue);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

MixerCuePlayer::MixerCuePlayer(QString cue_folder, QString module_path, int sleep_after_silence_ms)
    : cue_folder_(std::move(cue_folder)), module_path_(std::move(module_path)) {
    pause_timer_.setSingleShot(true);
    // The timer is its own context object, so the connection and the this it captures end with the
    // timer.
    QObject::connect(&pause_timer_, &QTimer::timeout, &pause_timer_, [this] { PauseWhenQuiet(); });
    sleep_timer_.setSingleShot(true);
    sleep_timer_.setInterval(sleep_after_silence_ms);
    QObject::connect(&sleep_timer_, &QTimer::timeout, &sleep_timer_, [this] {
        if (backend_) {
            backend_->Sleep();
        }
    });
}

MixerCuePlayer::~MixerCuePlayer() {
    GoSilent();
}

void MixerCuePlayer::Preload() {
    if (preload_tried_) {
        return;
    }
    // Set before the attempt, so a failed load or open is not tried again at each Play.
    preload_tried_ = true;
    QString why;
    std::unique_ptr<SoundBackend> backend = SoundBackend::Load(module_path_, &why);
    if (!backend) {
        qCDebug(lcSound) << "silent: no sound backend:" << why;
        return;
    }
    if (!backend->Open()) {
        qCDebug(lcSound) << "silent: no audio device:" << backend->LastError();
        return;
    }
    // Kept only once the device is open: a backend whose Open failed is dropped without a Close,
    // which only a successful open needs.
    backend_ = std::move(backend);
    LoadCues();
    sleep_timer_.start();
}

void MixerCuePlayer::LoadCues() {
    const QDir folder(cue_folder_);
    int loaded = 0;
    for (Cue cue : kAllCues) {
        // A file that cannot be read leaves its chunk null and the other cues still load.
        const std::optional<QByteArray> bytes = ReadCueFile(folder.filePath(FileNameOf(cue)));
        if (bytes) {
            ChunkOf(cue) = backend_->LoadWav(*bytes);
        }
        loaded += ChunkOf(cue) != nullptr ? 1 : 0;
    }
    qCDebug(lcSound) << loaded << "of" << kCueCount << "cues loaded from" << cue_folder_;
}

void MixerCuePlayer::Play(Cue cue) {
    Preload();
    if (!backend_) {
        return;
    }
    SoundBackend::Chunk* chunk = ChunkOf(cue);
    if (chunk == nullptr) {
        // A cue that cannot be played is silence, which still replaces the
        // cue playing before.
        Stop();
        return;
    }
    sleep_timer_.stop();
    if (!backend_->Play(chunk)) {
        qCDebug(lcSound) << "silent: the audio device did not open again:" << backend_->LastError();
        GoSilent();
        return;
    }
    // Starting a running timer restarts it, so a cue that cuts another is timed by its own length.
    // A 400 ms cue is first looked at after 430 ms, then every 20 ms while it still plays.
    pause_timer_.start(backend_->ChunkMs(chunk) + kTailMs);
}

void MixerCuePlayer::Stop() {
    if (!backend_) {
        return;
    }
    // Halting comes first, or Pause would find the cue still playing.
    backend_->Halt();
    PauseWhenQuiet();
}

void MixerCuePlayer::PauseWhenQuiet() {
    if (backend_->Pause()) {
        pause_timer_.stop();
        // Pause also succeeds on a sleeping device, which needs no timer. A count already running
        // is left alone, so repeated Stops do not put off the closing.
        if (backend_->State() == DeviceState::Paused && !sleep_timer_.isActive()) {
            sleep_timer_.start();
        }
    } else {
        pause_timer_.start(kRecheckMs);
    }
}

void MixerCuePlayer::GoSilent() {
    // Both timers stop before backend_ goes, since PauseWhenQuiet uses it without a null test.
    pause_timer_.stop();
    sleep_timer_.stop();
    if (!backend_) {
        return;
    }
    backend_->Halt();
    // Taken by reference so the array itself is cleared; CueLengthMs relies on a loaded chunk
    // meaning that backend_ is set.
    for (SoundBackend::Chunk*& chunk : chunks_) {
        backend_->FreeChunk(chunk);
        chunk = nullptr;
    }
    backend_->Close();
    backend_.reset();
}

DeviceState MixerCuePlayer::Device() const {
    return backend_ ? backend_->State() : DeviceState::None;
}

bool MixerCuePlayer::CueLoaded(Cue cue) const {
    return ChunkOf(cue) != nullptr;
}

int MixerCuePlayer::CueLengthMs(Cue cue) const {
    return CueLoaded(cue) ? backend_->ChunkMs(ChunkOf(cue)) : 0;
}

std::optional<Cue> MixerCuePlayer::PlayingCue() const {
    if (!backend_) {
        return std::nullopt;
    }
    const SoundBackend::Chunk* playing = backend_->PlayingChunk();
    for (Cue cue : kAllCues) {
        // Without the null test, silence would match the first cue that failed to load.
        if (playing != nullptr && playing == ChunkOf(cue)) {
            return cue;
        }
    }
    return std::nullopt;
}

std::unique_ptr<CuePlayer> CreateCuePlayer(const QString& folder) {
    const QString module_path = QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral(PORUKAMIN_SOUND_MODULE_FILE));
    return std::make_unique<MixerCuePlayer>(folder, module_path);
}

}  // namespace porukamin
