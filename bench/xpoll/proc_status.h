#pragma once

// Figures of a running process from /proc/PID/status.

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace bench {

// The value of a field given in kB, such as "VmHWM" (peak resident set).
std::optional<long> ReadStatusKib(pid_t pid, std::string_view field);

}  // namespace bench
