#pragma once

// Starting and ending the program under measurement.

#include <sys/types.h>

namespace bench {

// Forks and executes argv[0] with the given arguments (null-terminated). The
// child writes its standard output to our standard error, so that our own
// output holds nothing but results. Returns the child's pid, or -1.
pid_t StartProgram(char* const argv[]);

// True once the child has ended; reaps it.
bool HasEnded(pid_t pid);

// Asks the child to end (SIGTERM), then forces it after grace_ms; reaps it.
void EndProgram(pid_t pid, int grace_ms);

}  // namespace bench
