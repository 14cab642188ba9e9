#pragma once

// A pause of the play cycle on the Qt event loop.

#include <QDeadlineTimer>
#include <QObject>
#include <chrono>

#include "game/frontend.h"

namespace porukamin {

// Calls resume once, from the event loop, when the given time has passed,
// never before. Destroying the pause first cancels it.
//
// The animation's rhythm is made of nothing but these pauses, so each one
// aims at its deadline in steps of Qt's precise timer, and the last step
// ends on the deadline rather than up to a millisecond after it.
class QtPause final : public PendingWait {
  public:
    QtPause(int milliseconds, Frontend::Resume resume);
    QtPause(const QtPause&) = delete;
    QtPause& operator=(const QtPause&) = delete;

  private:
    void Schedule(std::chrono::nanoseconds left);
    void Step();

    Frontend::Resume resume_;
    QDeadlineTimer deadline_;
    QObject context_;  // the pending step dies with it
};

}  // namespace porukamin
