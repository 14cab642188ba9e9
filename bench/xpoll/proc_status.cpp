/*
 * Scans a process's status file line by line for a named field and returns its number, or nothing
 * when the file cannot be opened or the field is absent.
 */
#include "xpoll/proc_status.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

std::optional<long> ReadStatusKib(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The colon keeps a name from matching a longer one that begins with it.
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
        }
    }
    return std::nullopt;
}

}  // namespace bench
