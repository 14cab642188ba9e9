#include "platform/qt_pause.h"

#include <QTimer>
#include <utility>

namespace porukamin {

QtPause::QtPause(int milliseconds, Frontend::Resume resume) {
    // A precise timer: the coarse default may fire up to 5 % early, and the
    // animation's rhythm is made of nothing but these pauses.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &context_, std::move(resume));
}

}  // namespace porukamin
