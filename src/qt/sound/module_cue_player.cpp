#include "qt/sound/module_cue_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <utility>

#include "qt/sound/cue_player.h"
#include "qt/sound/sound_module.h"

namespace porukamin {

namespace {

// Quiet unless asked for with QT_LOGGING_RULES="porukamin.sound.debug=true".
Q_LOGGING_CATEGORY(lcSound, kSoundLogCategory, QtInfoMsg)

}  // namespace

ModuleCuePlayer::ModuleCuePlayer(QString cue_folder, QString module_path)
    : cue_folder_(std::move(cue_folder)), module_path_(std::move(module_path)) {}

void ModuleCuePlayer::Preload() {
    if (tried_) {
        return;
    }
    tried_ = true;
    // The module stays loaded for the life of the process, even after this
    // QLibrary is gone: the player's code and SDL's threads live in it.
    QLibrary module(module_path_);
    const auto make = reinterpret_cast<SoundModuleFactory>(module.resolve(kSoundModuleFactory));
    if (make == nullptr) {
        qCDebug(lcSound) << "silent: no sound module:" << module.errorString();
        return;
    }
    player_.reset(make(cue_folder_));
    player_->Preload();
}

void ModuleCuePlayer::Play(Cue cue) {
    Preload();
    if (player_) {
        player_->Play(cue);
    }
}

void ModuleCuePlayer::Stop() {
    if (player_) {
        player_->Stop();
    }
}

std::unique_ptr<CuePlayer> CreateCuePlayer(const QString& folder) {
    const QString module_path = QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral(PORUKAMIN_SOUND_MODULE_FILE));
    return std::make_unique<ModuleCuePlayer>(folder, module_path);
}

}  // namespace porukamin
