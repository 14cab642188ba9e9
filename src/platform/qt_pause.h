#pragma once

// A pause of the play cycle on the Qt event loop.

#include <QObject>

#include "game/frontend.h"

namespace porukamin {

// Calls resume once, from the event loop, after the given time. Destroying
// the pause first cancels it: the timer's context object dies with it, and Qt
// drops a single shot whose context is gone.
class QtPause final : public PendingWait {
  public:
    QtPause(int milliseconds, Frontend::Resume resume);

  private:
    QObject context_;
};

}  // namespace porukamin
