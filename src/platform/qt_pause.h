#pragma once

// A pause of the play cycle on the Qt event loop.

#include <QObject>
#include <QPointer>

#include "game/frontend.h"

class QSocketNotifier;

namespace porukamin {

// Calls resume once, from the event loop, after the given time. Destroying
// the pause first cancels it.
//
// On Linux the pause is a kernel timer (timerfd) watched by the event loop:
// Qt's own timers wake the loop only to the millisecond, and often a little
// late, while the animation's rhythm is made of nothing but these pauses.
// Elsewhere, or if no timerfd can be had, it is a precise Qt single shot.
class QtPause final : public PendingWait {
  public:
    QtPause(int milliseconds, Frontend::Resume resume);
    ~QtPause() override;
    QtPause(const QtPause&) = delete;
    QtPause& operator=(const QtPause&) = delete;

  private:
    bool StartKernelTimer(int milliseconds);
    void OnKernelTimer();

    Frontend::Resume resume_;
    int timer_fd_ = -1;
    QPointer<QSocketNotifier> notifier_;
    QObject context_;  // context of the Qt single shot, when that is used
};

}  // namespace porukamin
