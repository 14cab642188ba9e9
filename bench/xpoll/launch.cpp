/*
 * Runs a program as a child by fork and exec, polls it without blocking, and ends it by SIGTERM,
 * then SIGKILL.
 */
#include "xpoll/launch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace bench {

pid_t StartProgram(char* const argv[]) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(argv[0], argv);
    std::fprintf(stderr, "bench_xpoll: cannot run %s: %s\n", argv[0], std::strerror(errno));
    // Unlike exit, _exit does not flush stdio buffers copied from the parent, so nothing is
    // printed twice.
    _exit(127);
}

bool HasEnded(pid_t pid) {
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    // ECHILD means an earlier call already reaped the child, so asking again still answers true.
    return result == pid || (result < 0 && errno == ECHILD);
}

void EndProgram(pid_t pid, int grace_ms) {
    if (HasEnded(pid)) {
        return;
    }
    kill(pid, SIGTERM);
    for (int waited = 0; waited < grace_ms; waited += 10) {
        if (HasEnded(pid)) {
            return;
        }
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace bench
