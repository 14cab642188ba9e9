#pragma once

// Marks of the steps on the way to the first frame, for finding out where
// start-up goes (bench/run.sh reads them). A mark costs one clock read; the
// marks are told only when QT_LOGGING_RULES="porukamin.startup.debug=true",
// once the first frame is out, one line each: "step NAME MS", MS being the
// monotonic clock (CLOCK_MONOTONIC on Linux) in milliseconds.

namespace porukamin {

// name: a string literal. Marks beyond the first few dozen are dropped.
void MarkStartupStep(const char* name);

// Logs the marks so far, once, where the switch above is on.
void TellStartupSteps();

}  // namespace porukamin
