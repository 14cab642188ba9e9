#pragma once

// Where everything stands on the game window, in twips as the window was
// drawn (15 twips to a pixel at 96 dots per inch), and the window's colours.
// Every front end lays its window out from these figures.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/looks.h"
#include "shared/geometry.h"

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

constexpr Rect ToPixels(TwipsRect r) {
    return {Pixels(r.left), Pixels(r.top), Pixels(r.width), Pixels(r.height)};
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

constexpr TwipsRect PlaceRect(Place place) {
    return kPlaces[static_cast<std::size_t>(place)];
}

constexpr TwipsRect kPrompt{360, 1920, 2295, 255};
constexpr TwipsRect kHitsCaption{3120, 2280, 1215, 495};
constexpr TwipsRect kPlaysCaption{3120, 2880, 1335, 495};
constexpr TwipsRect kHitsCounter{4560, 2280, 1335, 495};
constexpr TwipsRect kPlaysCounter{4560, 2880, 1335, 495};
constexpr TwipsRect kTargetPanel{120, 1800, 2655, 2055};
// The target panel's rounded corners: their radius as a share of the
// panel's shorter side, about what an ordinary rounded panel has.
constexpr double kPanelCornerShare = 0.1;
constexpr TwipsRect kCounterPanel{2880, 1920, 3135, 1815};

// A place's sunken frame is two pixels wide; a card picture fills the rest.
constexpr int kPlaceFrame = 2;
constexpr int kCardWidth = 60;
constexpr int kCardHeight = 85;

// The keyboard's focus ring stands on the table green around a place, clear
// of its frame: the table leaves 16 pixels between places and around the row.
constexpr int kRingGap = 2;
constexpr int kRingWidth = 2;

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb kTableGreen{0, 128, 0};
constexpr Rgb kSalmon{255, 128, 128};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kBrightGreen{0, 255, 0};
constexpr Rgb kPaleGreen{192, 255, 192};
constexpr Rgb kRing = kYellow;

// The labels' face, the first of these that the system has: the original
// face (Windows), the Linux faces, then the gothics of Windows and macOS.
constexpr std::array<std::string_view, 9> kLabelFaces{
    "ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic",    "Noto Sans CJK JP",          "VL PGothic",
    "Yu Gothic UI",    "Meiryo",     "Hiragino Sans", "Hiragino Kaku Gothic ProN",
};

struct LabelFont {
    double points;
    bool bold;
};
constexpr LabelFont kPromptFont{12, true};
constexpr LabelFont kCaptionFont{15.75, true};
constexpr LabelFont kCounterFont{18, true};

}  // namespace porukamin::layout
