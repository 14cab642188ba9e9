/*
 * Names the SVG resource of each look and keeps one rendered picture per look, made when first
 * asked for. RenderAll goes through Picture too, so looks already rendered are not drawn again.
 * The bits of rendered_ and the entries of pictures_ share one index and are cleared together when
 * the pixel ratio changes.
 */
#include "qt/card_looks.h"

#include <QSize>

#include "qt/game_window_layout.h"
#include "qt/svg_render.h"

namespace porukamin {

namespace {

constexpr int Index(Stock look) {
    return static_cast<int>(look);
}

// The ranges need the five faces of each kind to stand in sequence in Stock.
constexpr int kFirstIllustration = Index(Stock::IllustrationFace1);
constexpr int kLastIllustration = Index(Stock::IllustrationFace5);
constexpr int kFirstNumber = Index(Stock::NumberFace1);
constexpr int kLastNumber = Index(Stock::NumberFace5);

}  // namespace

QString ArtResource(Stock look) {
    const int i = Index(look);
    if (look == Stock::CardBack) {
        return QStringLiteral(":/art/back.svg");
    }
    if (i >= kFirstIllustration && i <= kLastIllustration) {
        // The third illustration lies 2 after the first, which gives illustration3.svg.
        return QStringLiteral(":/art/illustration%1.svg").arg(i - kFirstIllustration + 1);
    }
    if (i >= kFirstNumber && i <= kLastNumber) {
        return QStringLiteral(":/art/number%1.svg").arg(i - kFirstNumber + 1);
    }
    return {};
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
    // Read before the reset, which would make the answer false every time.
    const bool any = rendered_.any();
    rendered_.reset();
    pictures_.fill(QPixmap());
    return any;
}

const QPixmap& CardLooks::Picture(Stock look) const {
    const auto i = static_cast<std::size_t>(Index(look));
    if (!rendered_[i]) {
        // Marked even when no picture results, so unreadable art is tried once per ratio, not at
        // every request.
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
