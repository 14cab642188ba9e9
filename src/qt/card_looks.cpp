/*
 * Serves the pictures of the looks from a cache with one slot per look, filled at the first
 * request. A slot takes the PNG stored for the current device pixel ratio if that loads, else a
 * rendering of the SVG resource. A change of ratio empties every slot, and later requests fill
 * them again.
 */
#include "qt/card_looks.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <array>
#include <utility>

#include "qt/game_window_layout.h"
#include "qt/svg_render.h"
#include "shared/card_drawings.h"

namespace porukamin {

QString ArtResource(Stock look) {
    const std::string_view name = ArtName(look);
    if (name.empty()) {
        return {};
    }
    return QStringLiteral(":/art/%1.svg").arg(QLatin1String(name.data(), name.size()));
}

namespace {

constexpr std::array kStoredRatios{PORUKAMIN_STORED_ART_RATIOS};

// The picture the build rendered of a look at this ratio, where it stored
// one; else null.
QPixmap StoredPicture(Stock look, qreal device_pixel_ratio) {
    for (const int ratio : kStoredRatios) {
        // With ratios 1 and 2 stored, 2.0 leads to a name ending in @2x.png, while 1.5 matches
        // neither and the result is null.
        if (!qFuzzyCompare(device_pixel_ratio, qreal(ratio))) {
            continue;
        }
        const std::string_view name = ArtName(look);
        const QString stored = QStringLiteral(":/art/%1@%2x.png")
                                   .arg(QLatin1String(name.data(), name.size()))
                                   .arg(ratio);
        QImage image;
        if (name.empty() || !QFile::exists(stored) || !image.load(stored, "PNG")) {
            return {};
        }
        // As the renderer makes it, so that it draws the same.
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        // Without this, a picture stored for ratio 2 would be drawn at twice its intended size.
        image.setDevicePixelRatio(device_pixel_ratio);
        return QPixmap::fromImage(std::move(image));
    }
    return {};
}

}  // namespace

CardLooks::CardLooks(qreal device_pixel_ratio) : device_pixel_ratio_(device_pixel_ratio) {}

void CardLooks::RenderAll() const {
    for (int i = 0; i < kStockCount; ++i) {
        Picture(static_cast<Stock>(i));
    }
}

bool CardLooks::SetDevicePixelRatio(qreal device_pixel_ratio) {
    if (qFuzzyCompare(device_pixel_ratio, device_pixel_ratio_)) {
        return false;
    }
    device_pixel_ratio_ = device_pixel_ratio;
    // Read before the reset, after which it would always be false.
    const bool any = rendered_.any();
    rendered_.reset();
    pictures_.fill(QPixmap());
    return any;
}

// The reference is to the cache slot itself, so a change of ratio empties the picture behind it;
// copy the pixmap to keep it.
const QPixmap& CardLooks::Picture(Stock look) const {
    const auto i = static_cast<std::size_t>(look);
    if (!rendered_[i]) {
        // Marked even if no picture results, so that an empty or unreadable look is not tried
        // again until the ratio changes.
        rendered_[i] = true;
        pictures_[i] = StoredPicture(look, device_pixel_ratio_);
        const QString resource = ArtResource(look);
        if (pictures_[i].isNull() && !resource.isEmpty()) {
            pictures_[i] = RenderSvg(resource, QSize(layout::kCardWidth, layout::kCardHeight),
                                     device_pixel_ratio_);
        }
    }
    return pictures_[i];
}

}  // namespace porukamin
