#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace porukamin {

// Renders an SVG resource into a pixmap of logical_size logical pixels at the
// given device pixel ratio, so that it stays sharp on dense screens. A
// missing or unreadable resource gives a null pixmap.
QPixmap RenderSvg(const QString& resource, QSize logical_size, qreal device_pixel_ratio);

}  // namespace porukamin
