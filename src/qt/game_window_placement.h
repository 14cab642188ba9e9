#pragma once

#include <QPointF>
#include <QSizeF>

namespace porukamin {

// Where the window's outer frame goes: centred across the screen and 200
// twips (13⅓ pixels) above its middle. Kept in fractions of a pixel; a screen
// smaller than the window gives a negative corner, which is used as it is.
QPointF PlacedTopLeft(QSizeF outer_frame, QSizeF screen);

}  // namespace porukamin
