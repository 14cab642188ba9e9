#include "platform/qt_pause.h"

#include <QSocketNotifier>
#include <QTimer>
#include <utility>

#ifdef __linux__
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace porukamin {

QtPause::QtPause(int milliseconds, Frontend::Resume resume) : resume_(std::move(resume)) {
    if (StartKernelTimer(milliseconds)) {
        return;
    }
    // A precise timer: the coarse default may fire up to 5 % early.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &context_, resume_);
}

QtPause::~QtPause() {
    if (notifier_) {
        // The resume may be what destroys this pause, from inside the
        // notifier's own signal: stop it now, delete it from the event loop.
        notifier_->setEnabled(false);
        QObject::disconnect(notifier_, nullptr, nullptr, nullptr);
        notifier_->deleteLater();
    }
#ifdef __linux__
    if (timer_fd_ >= 0) {
        ::close(timer_fd_);
    }
#endif
}

bool QtPause::StartKernelTimer(int milliseconds) {
#ifdef __linux__
    timer_fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_fd_ < 0) {
        return false;
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t deadline_ns = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 +
                                     now.tv_nsec + std::int64_t{milliseconds} * 1'000'000;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(deadline_ns / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(deadline_ns % 1'000'000'000);
    if (milliseconds <= 0) {
        when.it_value.tv_nsec += 1;  // an all-zero value would disarm the timer
    }
    if (::timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME, &when, nullptr) != 0) {
        ::close(timer_fd_);
        timer_fd_ = -1;
        return false;
    }
    notifier_ = new QSocketNotifier(static_cast<qintptr>(timer_fd_), QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_,
                     [this] { OnKernelTimer(); });
    return true;
#else
    (void)milliseconds;
    return false;
#endif
}

void QtPause::OnKernelTimer() {
#ifdef __linux__
    std::uint64_t expirations = 0;
    if (::read(timer_fd_, &expirations, sizeof expirations) < 0) {
        return;  // a spurious wake-up: the timer has not expired yet
    }
#endif
    notifier_->setEnabled(false);
    // May destroy this pause; nothing of it is touched afterwards.
    Frontend::Resume resume = resume_;
    resume();
}

}  // namespace porukamin
