#pragma once

// Where everything stands on the game window, in twips as the window was
// drawn (15 twips to a pixel at 96 dots per inch), and the window's colours.

#include <QColor>
#include <QRect>
#include <array>

namespace porukamin::layout {

constexpr int kTwipsPerPixel = 15;

// Twips to logical pixels, rounded to the nearest pixel (1330 twips are 89).
constexpr int Pixels(int twips) {
    return (twips * 2 + kTwipsPerPixel) / (2 * kTwipsPerPixel);
}

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

constexpr QRect ToPixels(TwipsRect r) {
    return QRect(Pixels(r.left), Pixels(r.top), Pixels(r.width), Pixels(r.height));
}

// The client area below the menu bar.
constexpr int kClientWidthTwips = 6255;
constexpr int kClientHeightTwips = 3990;

// The target place, then the five table places, left to right (by Place).
constexpr std::array<TwipsRect, 6> kPlaces{{
    {960, 2280, 960, 1330},
    {240, 240, 960, 1330},
    {1440, 240, 960, 1330},
    {2640, 240, 960, 1330},
    {3840, 240, 960, 1330},
    {5040, 240, 960, 1330},
}};

constexpr TwipsRect kPrompt{360, 1920, 2295, 255};
constexpr TwipsRect kHitsCaption{3120, 2280, 1215, 495};
constexpr TwipsRect kPlaysCaption{3120, 2880, 1335, 495};
constexpr TwipsRect kHitsCounter{4560, 2280, 1335, 495};
constexpr TwipsRect kPlaysCounter{4560, 2880, 1335, 495};
constexpr TwipsRect kTargetPanel{120, 1800, 2655, 2055};
constexpr TwipsRect kCounterPanel{2880, 1920, 3135, 1815};

// A card picture fills a place inside its two-pixel frame.
constexpr int kCardWidth = 60;
constexpr int kCardHeight = 85;

inline const QColor kTableGreen{0, 128, 0};
inline const QColor kSalmon{255, 128, 128};
inline const QColor kBlack{0, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kYellow{255, 255, 0};
inline const QColor kBrightGreen{0, 255, 0};
inline const QColor kPaleGreen{192, 255, 192};

}  // namespace porukamin::layout
