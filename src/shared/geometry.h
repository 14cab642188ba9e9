#pragma once

// Points, sizes and rectangles in whole pixels, for the rules the front ends
// share. Each front end converts them to its toolkit's own types.

#include <algorithm>

namespace porukamin {

// No screen reaches this far, in pixels. A rule that takes numbers from
// outside (a page's measurements, say) bounds them to it first, so that its
// sums, a few of them at a time, never overflow.
inline constexpr int kFarthestPixel = 1 << 24;

constexpr int BoundedPixel(int value) {
    return std::clamp(value, -kFarthestPixel, kFarthestPixel);
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

constexpr Size Bounded(Size size) {
    return {BoundedPixel(size.width), BoundedPixel(size.height)};
}

// A rectangle by its top-left corner and its size; right() and bottom() are
// one past its last column and row.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr bool Contains(const Rect& other) const {
        return other.left >= left && other.top >= top && other.right() <= right() &&
               other.bottom() <= bottom();
    }
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    // An empty rectangle meets none.
    constexpr bool Intersects(const Rect& other) const {
        return !Empty() && !other.Empty() && other.left < right() && left < other.right() &&
               other.top < bottom() && top < other.bottom();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect Bounded(const Rect& rect) {
    return {BoundedPixel(rect.left), BoundedPixel(rect.top), BoundedPixel(rect.width),
            BoundedPixel(rect.height)};
}

}  // namespace porukamin
