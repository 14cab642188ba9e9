// bench_screen_watch: watches areas of the X server's screen from outside
// every program, as fast as the server answers, and tells each change of
// what an area shows, with its time on the monotonic clock.
//
//   bench_screen_watch locate
//       where the table's green lies on the whole screen, from its first to
//       its last row green across the table: "client=X,Y,WIDTH,HEIGHT"
//       (status 1 when there is none)
//   bench_screen_watch watch [--pause-us N] NAME=X,Y,W,H ...
//       until stdin ends or says "quit": after every look at all the areas
//       (their GetImage requests sent together), one line "MS NAME HASH" for
//       each area whose pixels changed since the look before (every area at
//       the first look); MS is the middle of that look on the monotonic clock
//       (CLOCK_MONOTONIC, as Python's time.monotonic), HASH a 64-bit hash of
//       its pixels. At the end: end_ms= (the middle of the last look),
//       looks=N, look_ms_median=, gap_ms_median=, gap_ms_max= (gaps from the
//       start of one look to the start of the next).
//
// The areas are read from the root window, so what counts is what the
// server's screen holds: under a window manager or inside a compositor's
// output window just the same.

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "x_display.h"
#include "x_pixels.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr xprobe::Rgb kTableGreen{0, 128, 0};

struct Area {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::optional<uint64_t> hash;
};

int Usage() {
    std::cerr << "usage: bench_screen_watch locate\n"
                 "       bench_screen_watch watch [--pause-us N] NAME=X,Y,W,H ...\n";
    return 2;
}

double Ms(Clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at.time_since_epoch()).count();
}

bool IsGreen(const xprobe::Rgb& pixel) {
    return pixel.r == kTableGreen.r && pixel.g == kTableGreen.g && pixel.b == kTableGreen.b;
}

// The table is the green whose top and bottom rows are green from edge to
// edge; other green on the screen (an icon) is never that wide.
constexpr int kWideRun = 400;

int Locate(const xprobe::Display& display) {
    const xprobe::Image screen =
        xprobe::Grab(display, 0, 0, display.ScreenWidth(), display.ScreenHeight());
    int left = screen.Width();
    int top = -1;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width();) {
            int end = x;
            while (end < screen.Width() && IsGreen(screen.At(end, y))) {
                ++end;
            }
            if (end - x >= kWideRun) {
                left = std::min(left, x);
                right = std::max(right, end - 1);
                top = top < 0 ? y : top;
                bottom = y;
            }
            x = end + 1;
        }
    }
    if (right < 0) {
        return 1;
    }
    std::printf("client=%d,%d,%d,%d\n", left, top, right - left + 1, bottom - top + 1);
    return 0;
}

std::optional<Area> ParseArea(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return std::nullopt;
    }
    Area area;
    area.name = text.substr(0, equals);
    if (std::sscanf(text.c_str() + equals + 1, "%d,%d,%d,%d", &area.x, &area.y, &area.width,
                    &area.height) != 4 ||
        area.width <= 0 || area.height <= 0) {
        return std::nullopt;
    }
    return area;
}

// FNV-1a over the colour bytes of the pixels (the pad byte of each 32-bit
// pixel left out).
uint64_t HashPixels(const uint8_t* data, int length) {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < length; ++i) {
        if (i % 4 == 3) {
            continue;
        }
        hash = (hash ^ data[i]) * 1099511628211ull;
    }
    return hash;
}

// True once stdin has ended or said "quit"; waits at most pause for it.
bool Told(std::chrono::microseconds pause) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const timespec wait{0, static_cast<long>(pause.count()) * 1000};
    if (ppoll(&input, 1, &wait, nullptr) <= 0) {
        return false;
    }
    char buffer[64];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    return got <= 0 ||
           std::string(buffer, static_cast<size_t>(got)).find("quit") != std::string::npos;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One look: every area's request sent, then every reply read.
// Returns the middle of the look.
double Look(xcb_connection_t* connection, xcb_window_t root, std::vector<Area>& areas,
            std::vector<double>& look_ms, std::vector<double>& starts) {
    const Clock::time_point sent = Clock::now();
    std::vector<xcb_get_image_cookie_t> cookies;
    cookies.reserve(areas.size());
    for (const Area& area : areas) {
        cookies.push_back(xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                        static_cast<int16_t>(area.x), static_cast<int16_t>(area.y),
                                        static_cast<uint16_t>(area.width),
                                        static_cast<uint16_t>(area.height), ~0u));
    }
    std::vector<uint64_t> hashes;
    for (const xcb_get_image_cookie_t& cookie : cookies) {
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(connection, cookie, nullptr), &std::free);
        if (!reply) {
            throw std::runtime_error("GetImage failed (an area off the screen?)");
        }
        hashes.push_back(
            HashPixels(xcb_get_image_data(reply.get()), xcb_get_image_data_length(reply.get())));
    }
    const Clock::time_point received = Clock::now();
    const double at = (Ms(sent) + Ms(received)) / 2;
    look_ms.push_back(Ms(received) - Ms(sent));
    starts.push_back(Ms(sent));
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].hash != hashes[i]) {
            areas[i].hash = hashes[i];
            std::printf("%.3f %s %016llx\n", at, areas[i].name.c_str(),
                        static_cast<unsigned long long>(hashes[i]));
        }
    }
    std::fflush(stdout);
    return at;
}

int Watch(const xprobe::Display& display, const std::vector<std::string>& args) {
    std::vector<Area> areas;
    std::chrono::microseconds pause(200);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pause-us" && i + 1 < args.size()) {
            pause = std::chrono::microseconds(std::stol(args[++i]));
            continue;
        }
        const std::optional<Area> area = ParseArea(args[i]);
        if (!area) {
            return Usage();
        }
        areas.push_back(*area);
    }
    if (areas.empty()) {
        return Usage();
    }
    std::vector<double> look_ms;
    std::vector<double> starts;
    double last = 0;
    do {
        last = Look(display.Connection(), display.Root(), areas, look_ms, starts);
    } while (!Told(pause));
    std::vector<double> gaps;
    for (size_t i = 1; i < starts.size(); ++i) {
        gaps.push_back(starts[i] - starts[i - 1]);
    }
    std::printf(
        "end_ms=%.3f\nlooks=%zu\nlook_ms_median=%.3f\ngap_ms_median=%.3f\ngap_ms_max=%.3f\n", last,
        look_ms.size(), Median(look_ms), Median(gaps),
        gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        const xprobe::Display display;
        if (command == "locate" && args.empty()) {
            return Locate(display);
        }
        if (command == "watch") {
            return Watch(display, args);
        }
        return Usage();
    } catch (const std::exception& error) {
        std::cerr << "bench_screen_watch: " << error.what() << "\n";
        return 2;
    }
}
