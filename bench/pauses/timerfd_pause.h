#pragma once

// A reference pause for comparison with the game's: a Linux timerfd armed
// for an absolute monotonic deadline, watched by a socket notifier. The event
// loop's poll then wakes when the descriptor turns readable, so the wait is
// neither rounded up to a whole millisecond nor given the poll timeout's
// slack of 0.1 % of its length.

#include <QSocketNotifier>
#include <memory>

#include "game/frontend.h"

namespace bench {

class TimerFdPause final : public porukamin::PendingWait {
  public:
    TimerFdPause(int milliseconds, porukamin::Frontend::Resume resume);
    ~TimerFdPause() override;
    TimerFdPause(const TimerFdPause&) = delete;
    TimerFdPause& operator=(const TimerFdPause&) = delete;

  private:
    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    porukamin::Frontend::Resume resume_;
};

}  // namespace bench
