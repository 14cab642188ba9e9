#pragma once

// Passes every call on to the front end it wraps, and calls changed when the
// game starts a pause or a message and after each one is over: the only
// moments at which the game can begin or stop awaiting a guess. It adds no
// call of its own, so the game's trace stays as it is.

#include <functional>

#include "game/forwarding_frontend.h"

namespace porukamin {

class WaitWatchingFrontend final : public ForwardingFrontend {
  public:
    WaitWatchingFrontend(Frontend& inner, std::function<void()> changed);

    std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) override;
    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override;

  private:
    Resume Watched(Resume resume);

    std::function<void()> changed_;
};

}  // namespace porukamin
