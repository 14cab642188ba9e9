// porukamin_render_art SVG RATIO PNG
//
// Renders a card's art at build time, at a device pixel ratio the game
// stores it for, with the game's own renderer, so that the stored picture
// is the one the game would render (the game renders it only at other
// ratios).

#include <QGuiApplication>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdio>

#include "qt/svg_render.h"
#include "shared/layout.h"

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: porukamin_render_art SVG RATIO PNG\n");
        return 2;
    }
    // No display is needed to draw into an image.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const qreal ratio = QString::fromLatin1(argv[2]).toDouble();
    const QImage image = porukamin::RenderSvgImage(
        svg, QSize(porukamin::layout::kCardWidth, porukamin::layout::kCardHeight), ratio);
    if (image.isNull()) {
        std::fprintf(stderr, "porukamin_render_art: cannot render %s\n", argv[1]);
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "porukamin_render_art: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
