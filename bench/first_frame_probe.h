#pragma once

// Where the start-up probe looks for the first frame with content, in pixels
// of the client area below the menu bar, and what it must find there. The
// points lie well inside the table green, the salmon target panel and the
// black counter panel of the game window, away from labels, card places and
// rounded corners; the bare reference window paints the same panels.

namespace bench {

struct ProbeRgb {
    int red;
    int green;
    int blue;
};

struct ProbePoint {
    const char* name;
    int x;
    int y;
    ProbeRgb colour;
};

constexpr int kClientWidth = 417;
constexpr int kClientHeight = 266;

constexpr ProbePoint kProbePoints[] = {
    {"table", 8, 8, {0, 128, 0}},
    {"salmon panel", 16, 200, {255, 128, 128}},
    {"black panel", 196, 240, {0, 0, 0}},
};

// The two panels, as left, top, width, height.
struct PanelRect {
    int left;
    int top;
    int width;
    int height;
};
constexpr PanelRect kSalmonPanel{8, 120, 177, 137};
constexpr PanelRect kBlackPanel{192, 128, 209, 121};

}  // namespace bench
