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

ModuleCuePlayer::ModuleCuePlayer(QString cue_folder, QStringList module_paths, QString name)
    : cue_folder_(std::move(cue_folder)),
      module_paths_(std::move(module_paths)),
      name_(std::move(name)) {}

void ModuleCuePlayer::Preload() {
    if (tried_) {
        return;
    }
    tried_ = true;
    for (const QString& path : module_paths_) {
        // A module stays loaded for the life of the process, even after this
        // QLibrary is gone (and even when it made no player): the player's
        // code and its library's threads live in it.
        QLibrary module(path);
        const auto make = reinterpret_cast<SoundModuleFactory>(module.resolve(kSoundModuleFactory));
        if (make == nullptr) {
            qCDebug(lcSound) << "no sound module:" << module.errorString();
            continue;
        }
        player_.reset(make(cue_folder_, name_));
        if (player_) {
            qCDebug(lcSound) << "sound through" << path;
            loaded_module_ = path;
            player_->Preload();
            return;
        }
        qCDebug(lcSound) << path << "cannot play here";
    }
    qCDebug(lcSound) << "silent: no sound module plays";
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

QStringList SoundModulePaths() {
    const QDir folder(QCoreApplication::applicationDirPath());
    const QString sdl = folder.filePath(QStringLiteral(PORUKAMIN_SDL_SOUND_MODULE_FILE));
    if (qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) {
        return {sdl};
    }
    return {folder.filePath(QStringLiteral(PORUKAMIN_SOUND_MODULE_FILE)), sdl};
}

std::unique_ptr<CuePlayer> CreateCuePlayer(const QString& folder, const QString& name) {
    return std::make_unique<ModuleCuePlayer>(folder, SoundModulePaths(), name);
}

}  // namespace porukamin
