#pragma once

// The trace log: every call the game makes on its front end, one line each,
// and what the window does about the waits it starts, for tests and for a
// maintainer watching a play: QT_LOGGING_RULES="porukamin.trace.debug=true".

#include <QLoggingCategory>

namespace porukamin {

Q_DECLARE_LOGGING_CATEGORY(lcTrace)

}  // namespace porukamin
