#include "qt/game_icon.h"

#include <QFile>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "qt/svg_render.h"

namespace porukamin {

QIcon GameIcon() {
    QIcon icon;
    for (const int side : {PORUKAMIN_DESKTOP_ICON_SIZES}) {
        // A size drawn on its own is rendered from its own drawing.
        QString drawing = QStringLiteral(":/art/icon-%1.svg").arg(side);
        if (!QFile::exists(drawing)) {
            drawing = QStringLiteral(":/art/icon.svg");
        }
        const QPixmap pixmap = RenderSvg(drawing, QSize(side, side), 1.0);
        if (pixmap.isNull()) {
            return {};
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace porukamin
