#include "qt/game_icon.h"

#include <QPixmap>
#include <QSize>
#include <QString>

#include "qt/svg_render.h"

namespace porukamin {

namespace {

struct IconSize {
    int side;
    const char16_t* resource;
};

constexpr IconSize kIconSizes[] = {
    {16, u":/art/icon-16.svg"}, {22, u":/art/icon-22.svg"}, {24, u":/art/icon-24.svg"},
    {32, u":/art/icon.svg"},    {48, u":/art/icon.svg"},    {64, u":/art/icon.svg"},
    {128, u":/art/icon.svg"},   {256, u":/art/icon.svg"},
};

}  // namespace

QIcon GameIcon() {
    QIcon icon;
    for (const IconSize& size : kIconSizes) {
        const QPixmap pixmap =
            RenderSvg(QString::fromUtf16(size.resource), QSize(size.side, size.side), 1.0);
        if (pixmap.isNull()) {
            return {};
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace porukamin
