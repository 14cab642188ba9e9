#pragma once

// Starts a program and times it from outside, through the X server: from the
// process start to its window being viewable and to the first frame that
// shows the expected colours at points of its client area.

#include <chrono>
#include <string>
#include <vector>

#include "x_display.h"
#include "x_pixels.h"

namespace xprobe {

struct ExpectedPixel {
    int x = 0;  // in the client area, which lies at the bottom of the window
    int y = 0;
    Rgb colour;
};

struct StartOptions {
    std::chrono::milliseconds hold{0};  // from the first frame to reading the peak memory
    std::chrono::milliseconds timeout{20'000};
    bool keep = false;  // leaves the program running
    // Where to write what the window shows at its first frame, and once
    // the hold is over (PPM); none where empty.
    std::string first_shot;
    std::string last_shot;
    int client_width = 0;
    int client_height = 0;
    std::vector<ExpectedPixel> expected;
    std::vector<std::string> command;
};

// Parses "X,Y,RRGGBB"; throws std::invalid_argument.
ExpectedPixel ParseExpectedPixel(const std::string& text);

// Prints pid, window, mapped_ms, first_frame_ms and vmhwm_kib as key=value
// lines. Returns 0 when the frame came, 1 when it did not in time or the
// program ended first (a program still running is ended then).
int StartAndTime(const Display& display, const StartOptions& options);

}  // namespace xprobe
