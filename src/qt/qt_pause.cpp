#include "qt/qt_pause.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace porukamin {

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The next step towards a deadline this far away. Qt's timers count whole
// milliseconds from whenever the event loop next goes to sleep, and the
// system lets a sleep run over by about 0.1 % of its length: so a long wait
// first stops short by more than that, then waits the whole milliseconds
// left, and the last fraction of a millisecond passes in zero-time steps
// through the event loop.
milliseconds NextStep(nanoseconds left) {
    const nanoseconds margin = milliseconds(2) + left / 500;
    return std::chrono::floor<milliseconds>(left > 2 * margin ? left - margin : left);
}

}  // namespace

QtPause::QtPause(int milliseconds, Frontend::Resume resume)
    : resume_(std::move(resume)), deadline_(std::max(milliseconds, 0), Qt::PreciseTimer) {
    // Even a pause of no time resumes from the event loop, never from here.
    Schedule(deadline_.remainingTimeAsDuration());
}

void QtPause::Schedule(nanoseconds left) {
    QTimer::singleShot(NextStep(left), Qt::PreciseTimer, &context_, [this] { Step(); });
}

void QtPause::Step() {
    const nanoseconds left = deadline_.remainingTimeAsDuration();
    if (left > nanoseconds::zero()) {
        Schedule(left);
        return;
    }
    // May destroy this pause; nothing of it is touched afterwards.
    const Frontend::Resume resume = std::move(resume_);
    resume();
}

}  // namespace porukamin
