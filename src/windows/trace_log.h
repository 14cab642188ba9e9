#pragma once

// The trace: one line on the standard error for every call the game makes
// on its front end, when QT_LOGGING_RULES switches on porukamin.trace.debug
// (the same switch as on Linux), e.g.
//   1.234 porukamin.trace: Pic1 P08
// A message's line breaks are written as the four characters \r\n.

#include <functional>
#include <memory>
#include <string>

namespace porukamin {
class Frontend;
}

namespace porukamin::win {

// Whether the environment asks for the trace.
bool TraceRequested();

// inner wrapped in a front end that traces every call, where the trace is
// asked for; otherwise nothing, and inner is used as it is.
std::unique_ptr<Frontend> TracedFrontend(Frontend& inner);

// Writes a line of the trace, where it is asked for; otherwise nothing.
std::function<void(const std::string& line)> TraceSink();

// One trace line as it is written, without the time stamp.
std::string TraceText(const std::string& line);

}  // namespace porukamin::win
