#include "qt/game_icon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <algorithm>
#include <array>

#include "qt/svg_render.h"

namespace porukamin {

namespace {

constexpr std::array kSides{PORUKAMIN_DESKTOP_ICON_SIZES};

// A size drawn on its own is rendered from its own drawing.
QString DrawingOf(int side) {
    QString drawing = QStringLiteral(":/art/icon-%1.svg").arg(side);
    if (!QFile::exists(drawing)) {
        drawing = QStringLiteral(":/art/icon.svg");
    }
    return drawing;
}

// The side of the drawing an image of the given size is made from, as a
// set of pixmaps would choose it: the smallest that is not smaller, else
// the largest.
int SideFor(QSize size) {
    const int wanted = std::max(size.width(), size.height());
    const auto* side =
        std::find_if(kSides.begin(), kSides.end(), [wanted](int s) { return s >= wanted; });
    return side != kSides.end() ? *side : kSides.back();
}

// Renders each image when it is asked for and keeps none. The icon's
// images are read when a window is given it (an X11 window takes all of
// them into its icon property at once), and not in between; holding them
// all, the largest alone 256 kB of the 360, bought nothing.
class GameIconEngine final : public QIconEngine {
  public:
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        // Square, never larger than asked nor than the largest drawing.
        const int side = std::min({size.width(), size.height(), SideFor(size)});
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize actual = actualSize(size, mode, state);
        if (actual.isEmpty()) {
            return {};
        }
        return RenderSvg(DrawingOf(SideFor(actual)), actual, 1.0);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        QPixmap image = pixmap(rect.size() * ratio, mode, state);
        image.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, image);
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const int side : kSides) {
            sizes.append(QSize(side, side));
        }
        return sizes;
    }

    bool isNull() override { return false; }

    QString key() const override { return QStringLiteral("porukamin-icon"); }

    QIconEngine* clone() const override { return new GameIconEngine(*this); }
};

}  // namespace

QIcon GameIcon() {
    for (const int side : kSides) {
        if (!QFile::exists(DrawingOf(side))) {
            return {};
        }
    }
    return QIcon(new GameIconEngine);
}

}  // namespace porukamin
