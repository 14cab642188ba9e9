#pragma once

// The tests' look at the game behind a midend: to set a record up as a
// moment of play needs it, or to call a handler as no front end may.

#include "game/game.h"
#include "shared/midend.h"

namespace porukamin {

class MidendProbe {
  public:
    static Game& GameOf(Midend& midend) { return *midend.game_; }
};

}  // namespace porukamin
