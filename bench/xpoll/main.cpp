// bench_xpoll [--hold-ms N] [--keep] [--timeout-ms N] -- PROGRAM [ARG...]
//
// Starts PROGRAM and watches its window from outside, through the X server,
// until the table green, the salmon panel and the black panel all show at
// their points of the client area: the first frame with content. Prints, one
// "key=value" a line:
//   pid            the program's process id
//   window         its top-level window
//   mapped_ms      process start to the window being viewable
//   first_frame_ms process start to the first frame with content
//   vmhwm_kib      peak resident set, read N ms after that frame (--hold-ms)
// Then ends the program, unless --keep leaves it running.
// Exit status: 0 measured, 1 usage, 2 no frame with content in time (the
// program is ended), 3 no X display.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "xpoll/launch.h"
#include "xpoll/proc_status.h"
#include "xpoll/x_probe.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int hold_ms = 0;
    int timeout_ms = 20'000;
    bool keep = false;
    char** program = nullptr;  // null-terminated, from argv
};

bool ParseOptions(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0 && i + 1 < argc) {
            options.program = argv + i + 1;
            return true;
        }
        if (std::strcmp(argv[i], "--keep") == 0) {
            options.keep = true;
        } else if (std::strcmp(argv[i], "--hold-ms") == 0 && i + 1 < argc) {
            options.hold_ms = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc) {
            options.timeout_ms = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return false;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Print(const char* key, double value) {
    std::printf("%s=%.3f\n", key, value);
    std::fflush(stdout);
}

enum class Outcome { Painted, ProgramEnded, TimedOut };

// Polls about once a millisecond; each poll is a few small round trips.
Outcome WaitForFirstFrame(bench::XProbe& probe, pid_t pid, Clock::time_point start,
                          int timeout_ms) {
    std::optional<Window> window;
    while (MillisecondsSince(start) < timeout_ms) {
        if (bench::HasEnded(pid)) {
            return Outcome::ProgramEnded;
        }
        if (!window) {
            window = probe.FindWindowOf(pid);
            if (window) {
                Print("mapped_ms", MillisecondsSince(start));
                std::printf("window=0x%lx\n", *window);
            }
        }
        if (window && probe.PanelsShown(*window)) {
            Print("first_frame_ms", MillisecondsSince(start));
            return Outcome::Painted;
        }
        usleep(1000);
    }
    return Outcome::TimedOut;
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench_xpoll [--hold-ms N] [--keep] [--timeout-ms N] -- PROGRAM "
                     "[ARG...]\n");
        return 1;
    }
    std::optional<bench::XProbe> probe = bench::XProbe::Open(nullptr);
    if (!probe) {
        std::fprintf(stderr, "bench_xpoll: cannot open the X display\n");
        return 3;
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = bench::StartProgram(options.program);
    if (pid < 0) {
        std::perror("bench_xpoll: fork");
        return 1;
    }
    std::printf("pid=%d\n", static_cast<int>(pid));
    std::fflush(stdout);

    const Outcome outcome = WaitForFirstFrame(*probe, pid, start, options.timeout_ms);
    if (outcome != Outcome::Painted) {
        std::fprintf(stderr, "bench_xpoll: %s\n",
                     outcome == Outcome::ProgramEnded ? "the program ended before its first frame"
                                                      : "no frame with content in time");
        bench::EndProgram(pid, 1000);
        return 2;
    }
    if (options.hold_ms > 0) {
        usleep(static_cast<useconds_t>(options.hold_ms) * 1000);
        if (const std::optional<long> peak = bench::ReadStatusKib(pid, "VmHWM")) {
            std::printf("vmhwm_kib=%ld\n", *peak);
            std::fflush(stdout);
        }
    }
    if (!options.keep) {
        bench::EndProgram(pid, 2000);
    }
    return 0;
}
