// xprobe: looks at the test X server for the end-to-end tests, as a person
// and a window manager would: which windows are up, what the screen shows at
// given points, and the close request of a window's close box.
//
// Window ids are printed and taken in decimal, as xdotool takes them.
// Points are relative to the window's origin, in device pixels.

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

namespace xprobe {
namespace {

using Clock = std::chrono::steady_clock;
using Args = std::vector<std::string>;

constexpr auto kPollInterval = std::chrono::milliseconds(5);

int Usage() {
    std::cerr << "usage: xprobe COMMAND ...\n"
                 "  list NAME                     mapped top-level windows of that caption:\n"
                 "                                ID X Y WIDTH HEIGHT TRANSIENT_FOR\n"
                 "  wait NAME COUNT TIMEOUT_MS    until exactly COUNT are mapped, then list\n"
                 "  popups                        mapped override-redirect windows: ID X Y W H\n"
                 "  gone ID TIMEOUT_MS            until the window is no longer mapped\n"
                 "  pixels ID X,Y ...             RRGGBB at each point\n"
                 "  histogram ID X Y W H [N]      the N most frequent colours: RRGGBB COUNT\n"
                 "  wait-region ID X Y W H RRGGBB FRACTION TIMEOUT_MS [TOLERANCE]\n"
                 "                                until that share of the area shows the colour;\n"
                 "                                prints the milliseconds waited and the share\n"
                 "  shot ID|root FILE.ppm         what the screen shows of the window\n"
                 "  close ID                      WM_DELETE_WINDOW, as a window manager sends it\n";
    return 2;
}

int Number(const std::string& text) {
    size_t used = 0;
    const long value = std::stol(text, &used, 0);
    if (used != text.size()) {
        throw std::invalid_argument("not a number: " + text);
    }
    return static_cast<int>(value);
}

xcb_window_t WindowId(const std::string& text) {
    return static_cast<xcb_window_t>(std::stoul(text, nullptr, 0));
}

void PrintWindow(const TopLevel& window, bool with_owner) {
    std::printf("%u %d %d %d %d", window.id, window.x, window.y, window.width, window.height);
    if (with_owner) {
        std::printf(" %u", window.transient_for);
    }
    std::printf("\n");
}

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

int List(const Display& display, const Args& args) {
    if (args.size() != 1) {
        return Usage();
    }
    for (const TopLevel& window : Named(display, args[0])) {
        PrintWindow(window, true);
    }
    return 0;
}

int Wait(const Display& display, const Args& args) {
    if (args.size() != 3) {
        return Usage();
    }
    const size_t count = static_cast<size_t>(Number(args[1]));
    const auto deadline = Clock::now() + std::chrono::milliseconds(Number(args[2]));
    for (;;) {
        const std::vector<TopLevel> named = Named(display, args[0]);
        if (named.size() == count) {
            for (const TopLevel& window : named) {
                PrintWindow(window, true);
            }
            return 0;
        }
        if (Clock::now() > deadline) {
            std::cerr << "xprobe: " << named.size() << " windows named that, not " << count << "\n";
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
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
    while (Mapped(display, WindowId(args[0]))) {
        if (Clock::now() > deadline) {
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return 0;
}

std::pair<int, int> Point(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == text.npos) {
        throw std::invalid_argument("not a point X,Y: " + text);
    }
    return {Number(text.substr(0, comma)), Number(text.substr(comma + 1))};
}

int Pixels(const Display& display, const Args& args) {
    if (args.size() < 2) {
        return Usage();
    }
    const TopLevel window = Existing(display, args[0]);
    const Image image = Grab(display, window.x, window.y, window.width, window.height);
    for (size_t i = 1; i < args.size(); ++i) {
        const auto [x, y] = Point(args[i]);
        if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) {
            throw std::out_of_range("point outside the window: " + args[i]);
        }
        std::printf("%s\n", ToHex(image.At(x, y)).c_str());
    }
    return 0;
}

struct Area {
    int x, y, width, height;
};

Area AreaOf(const Args& args, size_t first) {
    return Area{Number(args[first]), Number(args[first + 1]), Number(args[first + 2]),
                Number(args[first + 3])};
}

Image GrabArea(const Display& display, const TopLevel& window, const Area& area) {
    return Grab(display, window.x + area.x, window.y + area.y, area.width, area.height);
}

int Histogram(const Display& display, const Args& args) {
    if (args.size() != 5 && args.size() != 6) {
        return Usage();
    }
    const Image image = GrabArea(display, Existing(display, args[0]), AreaOf(args, 1));
    const int wanted = args.size() == 6 ? Number(args[5]) : 8;
    std::map<std::string, int> counts;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            ++counts[ToHex(image.At(x, y))];
        }
    }
    std::multimap<int, std::string, std::greater<>> by_count;
    for (const auto& [colour, count] : counts) {
        by_count.emplace(count, colour);
    }
    int printed = 0;
    for (const auto& [count, colour] : by_count) {
        if (printed++ == wanted) {
            break;
        }
        std::printf("%s %d\n", colour.c_str(), count);
    }
    return 0;
}

double ShareOf(const Image& image, Rgb colour, int tolerance) {
    int matching = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            matching += Near(image.At(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    const int total = image.Width() * image.Height();
    return total == 0 ? 0.0 : static_cast<double>(matching) / total;
}

int WaitRegion(const Display& display, const Args& args) {
    if (args.size() != 8 && args.size() != 9) {
        return Usage();
    }
    const TopLevel window = Existing(display, args[0]);
    const Area area = AreaOf(args, 1);
    const Rgb colour = ParseHex(args[5]);
    const double wanted = std::stod(args[6]);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(Number(args[7]));
    const int tolerance = args.size() == 9 ? Number(args[8]) : 0;
    for (;;) {
        const double share = ShareOf(GrabArea(display, window, area), colour, tolerance);
        const bool reached = share >= wanted;
        if (reached || Clock::now() > deadline) {
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            std::printf("%lld %.3f\n", static_cast<long long>(waited.count()), share);
            return reached ? 0 : 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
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
    Grab(display, window.x, window.y, window.width, window.height).WritePpm(args[1]);
    return 0;
}

int Close(const Display& display, const Args& args) {
    if (args.size() != 1) {
        return Usage();
    }
    display.RequestClose(Existing(display, args[0]).id);
    return 0;
}

int Run(const std::string& command, const Args& args) {
    using Handler = int (*)(const Display&, const Args&);
    static const std::map<std::string, Handler> kCommands = {
        {"list", List},     {"wait", Wait},           {"popups", Popups},          {"gone", Gone},
        {"pixels", Pixels}, {"histogram", Histogram}, {"wait-region", WaitRegion}, {"shot", Shot},
        {"close", Close},
    };
    const auto found = kCommands.find(command);
    if (found == kCommands.end()) {
        return Usage();
    }
    const Display display;
    return found->second(display, args);
}

}  // namespace
}  // namespace xprobe

int main(int argc, char* argv[]) {
    if (argc < 2) {
        return xprobe::Usage();
    }
    try {
        return xprobe::Run(argv[1], xprobe::Args(argv + 2, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "xprobe: " << error.what() << "\n";
        return 2;
    }
}
