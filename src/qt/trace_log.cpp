/*
 * Defines the trace category, which drops debug lines unless logging rules enable them.
 */
#include "qt/trace_log.h"

namespace porukamin {

Q_LOGGING_CATEGORY(lcTrace, "porukamin.trace", QtWarningMsg)

}  // namespace porukamin
