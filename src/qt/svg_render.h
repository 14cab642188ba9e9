#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace porukamin {

// Renders an SVG file or resource into an image of logical_size logical
// pixels at the given device pixel ratio, so that it stays sharp on dense
// screens. A missing or unreadable file gives a null image.
QImage RenderSvgImage(const QString& resource, QSize logical_size, qreal device_pixel_ratio);

// The same as a pixmap.
QPixmap RenderSvg(const QString& resource, QSize logical_size, qreal device_pixel_ratio);

}  // namespace porukamin
