#include "qt/card_looks.h"

#include <QSize>

#include "qt/game_window_layout.h"
#include "qt/svg_render.h"
#include "shared/card_art.h"

namespace porukamin {

QString ArtResource(Stock look) {
    const std::string_view name = ArtName(look);
    if (name.empty()) {
        return {};
    }
    return QStringLiteral(":/art/%1.svg").arg(QLatin1String(name.data(), name.size()));
}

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
    const bool any = rendered_.any();
    rendered_.reset();
    pictures_.fill(QPixmap());
    return any;
}

const QPixmap& CardLooks::Picture(Stock look) const {
    const auto i = static_cast<std::size_t>(look);
    if (!rendered_[i]) {
        rendered_[i] = true;
        const QString resource = ArtResource(look);
        if (!resource.isEmpty()) {
            pictures_[i] = RenderSvg(resource, QSize(layout::kCardWidth, layout::kCardHeight),
                                     device_pixel_ratio_);
        }
    }
    return pictures_[i];
}

}  // namespace porukamin
