#pragma once

// The random source every front end gives the game: a front end derives
// from this and leaves the game's draws to the clock-seeded generator.

#include "game/frontend.h"
#include "shared/clock_random.h"

namespace porukamin {

class ClockRandomFrontend : public Frontend {
  public:
    void Reseed() final { random_.Reseed(); }
    double NextRandom() final { return random_.Next(); }

  private:
    ClockRandom random_;
};

}  // namespace porukamin
