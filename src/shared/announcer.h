#pragma once

// Where a front end tells the player's screen reader what happens on the
// table, through its platform's own channel, without moving the focus and
// without anything on the screen or in the sound. An announcement returns at
// once (the play never waits for speech), and a newer one cuts the one the
// screen reader has not finished.

#include <string_view>

namespace porukamin {

class Announcer {
  public:
    virtual ~Announcer() = default;
    virtual void Announce(std::string_view text) = 0;
    // The last announcement named a card face that is no longer shown: a
    // channel that keeps its text where a screen reader can read it again
    // (a live region, an accessible name) lets it go, and says nothing.
    virtual void Withdraw() = 0;
};

}  // namespace porukamin
