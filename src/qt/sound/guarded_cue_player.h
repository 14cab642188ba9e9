#pragma once

// The player a sound module hands the game: the module's own player behind
// a wall that no exception crosses. A player that throws (out of memory
// while it decodes a cue, say) is dropped, said once in the sound log, and
// the game plays on silently.

#include <functional>
#include <memory>

#include "qt/sound/cue_player.h"

namespace porukamin {

class GuardedCuePlayer final : public CuePlayer {
  public:
    explicit GuardedCuePlayer(std::unique_ptr<CuePlayer> player);

    void Preload() override;
    void Play(Cue cue) override;
    void Stop() override;

    // Whether the player inside still plays; false once it threw.
    bool Playing() const { return player_ != nullptr; }

  private:
    void Guarded(const std::function<void(CuePlayer&)>& call) noexcept;

    std::unique_ptr<CuePlayer> player_;
};

// The player that make makes, guarded; null where it makes none or throws.
CuePlayer* MakeGuarded(const std::function<std::unique_ptr<CuePlayer>()>& make) noexcept;

}  // namespace porukamin
