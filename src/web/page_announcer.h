#pragma once

// The page's channel to the player's screen reader: its live region
// (announce.js).

#include <string_view>

#include "shared/announcer.h"

namespace porukamin::web {

class PageAnnouncer final : public Announcer {
  public:
    void Announce(std::string_view text) override;
    void Withdraw() override;
};

}  // namespace porukamin::web
