#pragma once

// What the screen shows: an area of the root window read in one request,
// as 8-bit RGB.

#include <cstdint>
#include <string>
#include <vector>

#include "x_display.h"

namespace xprobe {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

class Image {
  public:
    Image(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[y * width_ + x]; }
    void Set(int x, int y, Rgb colour) { pixels_[y * width_ + x] = colour; }

    // Binary PPM (P6).
    void WritePpm(const std::string& path) const;

  private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// The screen area at (x, y) of size width × height; the parts off the screen
// read as black. Throws std::runtime_error on a pixel format other than
// 24-bit colour in 32-bit pixels.
Image Grab(const Display& display, int x, int y, int width, int height);

}  // namespace xprobe
