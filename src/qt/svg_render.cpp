/*
 * Draws an SVG at its size in physical pixels, then marks the image with the device pixel ratio;
 * the pixmap variant converts that same image.
 */
#include "qt/svg_render.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <utility>

namespace porukamin {

QImage RenderSvgImage(const QString& resource, QSize logical_size, qreal device_pixel_ratio) {
    if (!QFile::exists(resource)) {
        return {};
    }
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) {
        return {};
    }
    // Rounded, not cut off: 33 logical pixels at ratio 1.5 are 49.5, which gives 50.
    const QSize physical(static_cast<int>(std::lround(logical_size.width() * device_pixel_ratio)),
                         static_cast<int>(std::lround(logical_size.height() * device_pixel_ratio)));
    QImage image(physical, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels, which would show wherever the drawing paints
    // nothing.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(physical)));
    }
    // Set only after painting: a painter on an image that already had the ratio would scale the
    // physical-size rectangle a second time.
    image.setDevicePixelRatio(device_pixel_ratio);
    return image;
}

QPixmap RenderSvg(const QString& resource, QSize logical_size, qreal device_pixel_ratio) {
    // Handed over, not copied: the pixmap takes the image's pixels as they are.
    return QPixmap::fromImage(RenderSvgImage(resource, logical_size, device_pixel_ratio));
}

}  // namespace porukamin
