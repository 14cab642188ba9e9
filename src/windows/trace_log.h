#pragma once

// The trace: one line on the standard error for every call the game makes
// on its front end, when QT_LOGGING_RULES switches on porukamin.trace.debug
// (the same switch as on Linux), e.g.
//   1.234 porukamin.trace: Pic1 P08
// A message's line breaks are written as the four characters \r\n. The
// midend adds "wait over" as each pause or message ends.

#include <functional>
#include <string>

namespace porukamin::win {

// Writes each line given to it on the standard error, with its time stamp;
// none where the environment does not ask for the trace.
std::function<void(const std::string& line)> TraceSink();

}  // namespace porukamin::win
