#pragma once

// The window's figures of the shared layout in Qt's types.

#include <QColor>
#include <QRect>

#include "shared/layout.h"

namespace porukamin {

inline QColor ToQColor(layout::Rgb colour) {
    return {colour.red, colour.green, colour.blue};
}

inline QRect ToQRect(Rect r) {
    return {r.left, r.top, r.width, r.height};
}

// A rectangle of the layout, in the window's logical pixels.
inline QRect PixelRect(layout::TwipsRect r) {
    return ToQRect(layout::ToPixels(r));
}

}  // namespace porukamin
