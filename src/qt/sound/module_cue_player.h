#pragma once

// The game's cue player: it opens the sound module on demand, the first time
// a cue is needed, and hands every call to the player the module makes.
// Without the module, or with one that lacks the factory, it is silent.

#include <QString>
#include <memory>

#include "qt/sound/cue_player.h"

namespace porukamin {

class ModuleCuePlayer final : public CuePlayer {
  public:
    // Neither the module at module_path nor the cue folder is touched
    // before the first Preload or Play.
    ModuleCuePlayer(QString cue_folder, QString module_path);

    void Preload() override;
    void Play(Cue cue) override;
    void Stop() override;

    // Whether the module was opened and made its player.
    bool Loaded() const { return player_ != nullptr; }

  private:
    const QString cue_folder_;
    const QString module_path_;
    bool tried_ = false;
    std::unique_ptr<CuePlayer> player_;
};

}  // namespace porukamin
