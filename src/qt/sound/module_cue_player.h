#pragma once

// The game's cue player: it opens a sound module on demand, the first time
// a cue is needed, and hands every call to the player the module makes.
// Of several modules, the first that makes a player is taken. Without any,
// or with ones that lack the factory, it is silent.

#include <QString>
#include <QStringList>
#include <memory>

#include "qt/sound/cue_player.h"

namespace porukamin {

class ModuleCuePlayer final : public CuePlayer {
  public:
    // Neither the modules at module_paths nor the cue folder are touched
    // before the first Preload or Play.
    // name: the game's name in the player's language, for the sound server.
    ModuleCuePlayer(QString cue_folder, QStringList module_paths, QString name);

    void Preload() override;
    void Play(Cue cue) override;
    void Stop() override;

    // Whether a module was opened and made its player.
    bool Loaded() const { return player_ != nullptr; }
    // The path of the module whose player plays; empty when none.
    QString LoadedModule() const { return loaded_module_; }

  private:
    const QString cue_folder_;
    const QStringList module_paths_;
    const QString name_;
    bool tried_ = false;
    QString loaded_module_;
    std::unique_ptr<CuePlayer> player_;
};

// The modules beside the program, in the order they are tried: the sound
// server's first, then SDL's. A player who names an SDL driver
// (SDL_AUDIODRIVER) gets SDL's alone.
QStringList SoundModulePaths();

}  // namespace porukamin
