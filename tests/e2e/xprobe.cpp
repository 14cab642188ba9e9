// xprobe: looks at the test X server for the end-to-end tests, as a person
// and a window manager would: which windows are up, what the screen shows of
// them (one GetImage each; the tests read the pixels), and the close request
// of a window's close box. For the benchmarks, it also starts a program and
// times its first frame.
//
// Window ids are printed and taken in decimal, as xdotool takes them.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "x_display.h"
#include "x_pixels.h"
#include "x_start.h"

namespace xprobe {
namespace {

using Clock = std::chrono::steady_clock;
using Args = std::vector<std::string>;

constexpr auto kPollInterval = std::chrono::milliseconds(5);

// Gives 2, as main does for an exception, so that 1 is left for a wait that failed: a window still
// mapped in Gone, or no first frame in Start.
int Usage() {
    std::cerr << "usage: xprobe COMMAND ...\n"
                 "  list NAME               mapped top-level windows of that caption, one a line:\n"
                 "                          ID X Y WIDTH HEIGHT TRANSIENT_FOR\n"
                 "  popups                  mapped override-redirect windows (menus): ID X Y W H\n"
                 "  gone ID TIMEOUT_MS      waits until the window is no longer mapped\n"
                 "  shot ID|root FILE.ppm   what the screen shows of the window, or all of it\n"
                 "  close ID                WM_DELETE_WINDOW, as a window manager sends it\n"
                 "  start [--hold-ms N] [--keep] [--timeout-ms N] --client WxH\n"
                 "        [--expect X,Y,RRGGBB]... [--first-shot F.ppm] [--last-shot F.ppm]\n"
                 "        -- PROGRAM [ARG...]\n"
                 "                          starts PROGRAM and prints, as key=value lines, its\n"
                 "                          pid, window, mapped_ms and first_frame_ms (from the\n"
                 "                          start to every expected colour showing in the client\n"
                 "                          area at the window's bottom), then vmhwm_kib N ms\n"
                 "                          later; ends it unless --keep. The shots: what the\n"
                 "                          window shows at that frame and after the hold.\n"
                 "                          Status 1: no such frame\n";
    return 2;
}

// Base 0 lets the prefix choose the base: "250" is 250, "0x10" is 16 and "010" is 8. Text behind
// the number, as in "250ms", is refused here; text with no number at all makes stol throw.
int Number(const std::string& text) {
    size_t used = 0;
    const long value = std::stol(text, &used, 0);
    if (used != text.size()) {
        throw std::invalid_argument("not a number: " + text);
    }
    return static_cast<int>(value);
}

// Base 0 takes the decimal ids that PrintWindow writes and also the 0x form.
xcb_window_t WindowId(const std::string& text) {
    return static_cast<xcb_window_t>(std::stoul(text, nullptr, 0));
}

// The owner is the sixth column, printed for list and left out for popups.
void PrintWindow(const TopLevel& window, bool with_owner) {
    std::printf("%u %d %d %d %d", window.id, window.x, window.y, window.width, window.height);
    if (with_owner) {
        std::printf(" %u", window.transient_for);
    }
    std::printf("\n");
}

// The caption must match exactly. Menus and tooltips are left out even if they bear the same name,
// and the stacking order of MappedTopLevels is kept.
std::vector<TopLevel> Named(const Display& display, const std::string& name) {
    std::vector<TopLevel> named;
    for (const TopLevel& window : display.MappedTopLevels()) {
        if (!window.override_redirect && window.name == name) {
            named.push_back(window);
        }
    }
    return named;
}

TopLevel Existing(const Display& display, const std::string& id) {
    TopLevel window = display.Describe(WindowId(id));
    if (window.id == 0) {
        throw std::runtime_error("no window " + id);
    }
    return window;
}

// No window of that caption is not an error: nothing is printed and the status is still 0, so a
// caller has to look at the output.
int List(const Display& display, const Args& args) {
    if (args.size() != 1) {
        return Usage();
    }
    for (const TopLevel& window : Named(display, args[0])) {
        PrintWindow(window, true);
    }
    return 0;
}

int Popups(const Display& display, const Args& args) {
    if (!args.empty()) {
        return Usage();
    }
    for (const TopLevel& window : display.MappedTopLevels()) {
        if (window.override_redirect) {
            PrintWindow(window, false);
        }
    }
    return 0;
}

// A window that still exists but is hidden counts as not mapped, just like one that was destroyed.
bool Mapped(const Display& display, xcb_window_t id) {
    for (const TopLevel& window : display.MappedTopLevels()) {
        if (window.id == id) {
            return true;
        }
    }
    return false;
}

int Gone(const Display& display, const Args& args) {
    if (args.size() != 2) {
        return Usage();
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(Number(args[1]));
    // The window is looked at before the clock, so one that is already gone gives 0 even with a
    // timeout of 0. The id is parsed in each round, and a bad one throws in the first.
    while (Mapped(display, WindowId(args[0]))) {
        if (Clock::now() > deadline) {
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return 0;
}

int Shot(const Display& display, const Args& args) {
    if (args.size() != 2) {
        return Usage();
    }
    if (args[0] == "root") {
        Grab(display, 0, 0, display.ScreenWidth(), display.ScreenHeight()).WritePpm(args[1]);
        return 0;
    }
    const TopLevel window = Existing(display, args[0]);
    // The pixels come from the screen and not from the window itself, so whatever covers the
    // window is in the picture too.
    Grab(display, window.x, window.y, window.width, window.height).WritePpm(args[1]);
    return 0;
}

int Close(const Display& display, const Args& args) {
    if (args.size() != 1) {
        return Usage();
    }
    // Only sends the request and does not wait for the window to go; the gone command is there for
    // that.
    display.RequestClose(Existing(display, args[0]).id);
    return 0;
}

int Start(const Display& display, const Args& args) {
    StartOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // An option that lacks its value matches none of the branches that need one and so ends in
        // the usage text.
        const bool has_value = i + 1 < args.size();
        if (option == "--") {
            // Everything behind "--" belongs to the program, even words that look like options of
            // this command; the first word is the program itself.
            options.command.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (option == "--keep") {
            options.keep = true;
        } else if (option == "--hold-ms" && has_value) {
            options.hold = std::chrono::milliseconds(Number(args[++i]));
        } else if (option == "--timeout-ms" && has_value) {
            options.timeout = std::chrono::milliseconds(Number(args[++i]));
        } else if (option == "--client" && has_value) {
            // Both numbers must be there: "640x480" fills the two fields, "640" only one.
            if (std::sscanf(args[++i].c_str(), "%dx%d", &options.client_width,
                            &options.client_height) != 2) {
                return Usage();
            }
        } else if (option == "--first-shot" && has_value) {
            options.first_shot = args[++i];
        } else if (option == "--last-shot" && has_value) {
            options.last_shot = args[++i];
        } else if (option == "--expect" && has_value) {
            // May be given several times; the frame counts only once all the points match.
            options.expected.push_back(ParseExpectedPixel(args[++i]));
        } else {
            return Usage();
        }
    }
    // The command is empty when "--" is missing or ends the line. The client size has no usable
    // default: it sets the smallest window that is accepted and where the expected points are
    // looked for.
    if (options.command.empty() || options.client_width <= 0 || options.client_height <= 0) {
        return Usage();
    }
    return StartAndTime(display, options);
}

int Run(const std::string& command, const Args& args) {
    using Handler = int (*)(const Display&, const Args&);
    static const std::map<std::string, Handler> kCommands = {
        {"list", List}, {"popups", Popups}, {"gone", Gone},
        {"shot", Shot}, {"close", Close},   {"start", Start},
    };
    // Looked up before the display is opened, so that an unknown command gets the usage text even
    // where no X server can be reached.
    const auto found = kCommands.find(command);
    if (found == kCommands.end()) {
        return Usage();
    }
    // The handlers borrow this connection, which stays open until the chosen one has returned.
    const Display display;
    return found->second(display, args);
}

}  // namespace
}  // namespace xprobe

int main(int argc, char* argv[]) {
    if (argc < 2) {
        return xprobe::Usage();
    }
    // Bad numbers, an unreachable display, a missing window and a failed fork all arrive here as
    // exceptions and become one line on stderr with status 2.
    try {
        // For "xprobe popups" argc is 2, so both ends of the range are argv + 2 and the command
        // gets an empty list.
        return xprobe::Run(argv[1], xprobe::Args(argv + 2, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "xprobe: " << error.what() << "\n";
        return 2;
    }
}
