/*
 * Runs a program as a child process and watches the X server until its window shows the expected
 * colours, printing the figures as key=value lines on stdout. StartAndTime reads the clock before
 * the fork, so that creating the process counts too. WaitForFrame then polls the child and the
 * screen in turn and leaves the window it found with its caller, which needs its area for the last
 * shot.
 */
#include "x_start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace xprobe {

namespace {

using Clock = std::chrono::steady_clock;

pid_t StartProgram(const std::vector<std::string>& command) {
    // Made before the fork, so that the child has little left to do before execvp. The pointers
    // borrow the words of command, and execvp needs a null pointer at the end.
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    // The parent leaves here, with the child's id or with -1 when fork failed; only the child goes
    // on.
    if (pid != 0) {
        return pid;
    }
    // The program's output must not mix with the figures on stdout.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "xprobe: cannot run %s: %s\n", argv[0], std::strerror(errno));
    // _exit does not flush the stdio buffers copied from the parent, whose text would otherwise
    // come out twice.
    _exit(127);
}

bool HasEnded(pid_t pid) {
    const pid_t result = waitpid(pid, nullptr, WNOHANG);
    // ECHILD means that an earlier call already reaped the child. EndProgram relies on it when
    // WaitForFrame has seen the program end.
    return result == pid || (result < 0 && errno == ECHILD);
}

// Asks with SIGTERM, looks every 10 ms for about two seconds, then forces the end with SIGKILL.
// The blocking waitpid reaps the child, so that no zombie stays behind.
void EndProgram(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (!HasEnded(pid)) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

long PeakResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // In a line such as "VmHWM:  5120 kB" the key takes six characters; stol skips the blanks
        // after it and stops at the unit, giving 5120.
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The processor time all threads of the process ran so far, in ms (the
// kernel's scheduler statistics, in ns); negative where they cannot be read.
double CpuMs(pid_t pid) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    double ns = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ran = 0;
        // The first number in the file is the time spent running. A thread whose file cannot be
        // read adds nothing.
        if (schedstat >> ran) {
            ns += ran;
        }
    }
    return error ? -1 : ns / 1e6;
}

void WriteShot(const Display& display, const TopLevel& window, const std::string& path) {
    if (!path.empty()) {
        Grab(display, window.x, window.y, window.width, window.height).WritePpm(path);
    }
}

void PrintMs(const char* key, Clock::time_point start) {
    std::printf("%s=%.3f\n", key,
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::fflush(stdout);
}

bool Shows(const Display& display, const TopLevel& window, const StartOptions& options) {
    // Counted from the bottom, so that a menu bar above the client area does not matter: a window
    // at y 100 with height 420 and a client height of 400 has its client area at 100 + 420 - 400 =
    // 120.
    const int client_top = window.y + window.height - options.client_height;
    // The first wrong point ends the check and saves the remaining requests. With no expected
    // points the frame counts as shown once the window is found.
    for (const ExpectedPixel& expected : options.expected) {
        const Rgb seen =
            Grab(display, window.x + expected.x, client_top + expected.y, 1, 1).At(0, 0);
        if (seen.r != expected.colour.r || seen.g != expected.colour.g ||
            seen.b != expected.colour.b) {
            return false;
        }
    }
    return true;
}

enum class Outcome { Painted, ProgramEnded, TimedOut };

// Polls about once a millisecond, with a few round trips each time.
Outcome WaitForFrame(const Display& display, pid_t pid, Clock::time_point start,
                     const StartOptions& options, TopLevel& window) {
    bool mapped = false;
    while (Clock::now() - start < options.timeout) {
        if (HasEnded(pid)) {
            return Outcome::ProgramEnded;
        }
        // Asked anew in each round, so that the points are read where the window stands now.
        window = display.WindowOfProcess(static_cast<uint32_t>(pid), options.client_width,
                                         options.client_height);
        if (window.id != 0 && !mapped) {
            mapped = true;
            PrintMs("mapped_ms", start);
            std::printf("window=%u\n", window.id);
        }
        if (window.id != 0 && Shows(display, window, options)) {
            // Printed before the shot, so that writing the file is not part of the figure.
            PrintMs("first_frame_ms", start);
            WriteShot(display, window, options.first_shot);
            // Less at the mercy of other work on the machine than the
            // elapsed time: what the program itself ran on the way.
            if (const double cpu = CpuMs(pid); cpu >= 0) {
                std::printf("first_frame_cpu_ms=%.3f\n", cpu);
            }
            return Outcome::Painted;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Outcome::TimedOut;
}

}  // namespace

ExpectedPixel ParseExpectedPixel(const std::string& text) {
    ExpectedPixel pixel;
    unsigned colour = 0;
    char end = 0;
    // The fourth field catches text behind the colour: "10,20,336699" fills three fields and
    // passes, "10,20,3366991" puts the last 1 into end, fills four and is refused.
    if (std::sscanf(text.c_str(), "%d,%d,%6x%c", &pixel.x, &pixel.y, &colour, &end) != 3) {
        throw std::invalid_argument("not X,Y,RRGGBB: " + text);
    }
    // Each cast keeps the lowest eight bits: 0x336699 gives 0x33 after the shift by 16, 0x66 out
    // of 0x3366 after the shift by 8, and 0x99 unshifted.
    pixel.colour = Rgb{static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                       static_cast<uint8_t>(colour)};
    return pixel;
}

int StartAndTime(const Display& display, const StartOptions& options) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = StartProgram(options.command);
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    std::printf("pid=%d\n", static_cast<int>(pid));
    // The start on the monotonic clock, in ms: the program's own timestamps
    // on that clock tell how long after it each of its steps came.
    std::printf("start_clock_ms=%.3f\n",
                std::chrono::duration<double, std::milli>(start.time_since_epoch()).count());
    std::fflush(stdout);
    TopLevel window;
    const Outcome outcome = WaitForFrame(display, pid, start, options, window);
    if (outcome != Outcome::Painted) {
        std::fprintf(stderr, "xprobe: %s\n",
                     outcome == Outcome::ProgramEnded ? "the program ended before its first frame"
                                                      : "no frame with content in time");
        EndProgram(pid);
        return 1;
    }
    if (options.hold.count() > 0) {
        std::this_thread::sleep_for(options.hold);
        // Read while the program still runs; if it ended during the hold there is no peak to read,
        // and the line is left out.
        if (const long peak = PeakResidentKib(pid); peak >= 0) {
            std::printf("vmhwm_kib=%ld\n", peak);
        }
    }
    WriteShot(display, window, options.last_shot);
    std::fflush(stdout);
    if (!options.keep) {
        EndProgram(pid);
    }
    return 0;
}

}  // namespace xprobe
