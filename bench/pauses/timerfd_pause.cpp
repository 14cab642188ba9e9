#include "pauses/timerfd_pause.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <utility>

namespace bench {

namespace {

timespec DeadlineAfter(int milliseconds) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = static_cast<std::int64_t>(now.tv_nsec) + milliseconds * 1'000'000LL;
    return timespec{now.tv_sec + static_cast<time_t>(ns / 1'000'000'000),
                    static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

TimerFdPause::TimerFdPause(int milliseconds, porukamin::Frontend::Resume resume)
    : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)), resume_(std::move(resume)) {
    itimerspec when{};
    when.it_value = DeadlineAfter(milliseconds);
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        std::uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t got = read(fd_, &expirations, sizeof expirations);
        notifier_->setEnabled(false);
        // The resume may destroy this pause: take it out first, and touch
        // nothing of the pause afterwards.
        const porukamin::Frontend::Resume resume = std::move(resume_);
        resume();
    });
}

// Destroyed from inside the notifier's own signal when a resume starts the
// next pause: the notifier is released to the event loop, not deleted here.
TimerFdPause::~TimerFdPause() {
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
    close(fd_);
}

}  // namespace bench
