/*
 * Maps card looks to their SVG resources and spoken names, and holds the rendered pictures. The
 * constructor renders every look that has a resource, so Picture() is a mere lookup by the look's
 * value.
 */
#include "ui/card_looks.h"

#include <QSize>

#include "ui/form_layout.h"
#include "ui/svg_render.h"

namespace porukamin {

namespace {

constexpr int Index(Stock look) {
    return static_cast<int>(look);
}

// Both the resource names and the spoken numbers are counted from these bounds, so each run of
// looks must stay consecutive: P08 gives 8 - 8 + 1, the first number card, if the values follow
// the names.
constexpr int kFirstIllustration = Index(Stock::P01);
constexpr int kLastIllustration = Index(Stock::P05);
constexpr int kFirstNumber = Index(Stock::P08);
constexpr int kLastNumber = Index(Stock::P12);

}  // namespace

QString ArtResource(Stock look) {
    const int i = Index(look);
    if (look == Stock::P00) {
        return QStringLiteral(":/art/back.svg");
    }
    if (i >= kFirstIllustration && i <= kLastIllustration) {
        return QStringLiteral(":/art/illustration%1.svg").arg(i - kFirstIllustration + 1);
    }
    if (i >= kFirstNumber && i <= kLastNumber) {
        return QStringLiteral(":/art/number%1.svg").arg(i - kFirstNumber + 1);
    }
    // An empty name marks a look without artwork, and the constructor then renders nothing for it.
    return {};
}

QString LookName(Stock look) {
    const int i = Index(look);
    if (look == Stock::P00) {
        return QStringLiteral("カードの裏");
    }
    if (i >= kFirstIllustration && i <= kLastIllustration) {
        return QStringLiteral("イラストのカード %1").arg(i - kFirstIllustration + 1);
    }
    if (i >= kFirstNumber && i <= kLastNumber) {
        return QStringLiteral("数字のカード %1").arg(i - kFirstNumber + 1);
    }
    return QStringLiteral("空き");
}

QString PlaceAccessibleName(Place place, Stock look) {
    const QString where = place == Place::Pic0
                              ? QStringLiteral("探すカード")
                              : QStringLiteral("場所 %1").arg(static_cast<int>(place));
    return where + QStringLiteral("：") + LookName(look);
}

// The card size is in logical pixels, and the ratio is passed along to the renderer. The pictures
// belong to that one ratio.
CardLooks::CardLooks(qreal device_pixel_ratio) {
    const QSize card(layout::kCardWidth, layout::kCardHeight);
    for (int i = 0; i < kStockCount; ++i) {
        const QString resource = ArtResource(static_cast<Stock>(i));
        if (!resource.isEmpty()) {
            pictures_[static_cast<std::size_t>(i)] = RenderSvg(resource, card, device_pixel_ratio);
        }
    }
}

// The reference points into this object's own pictures, so it must not be used after the object is
// gone.
const QPixmap& CardLooks::Picture(Stock look) const {
    return pictures_[static_cast<std::size_t>(Index(look))];
}

}  // namespace porukamin
