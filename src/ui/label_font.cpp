#include "ui/label_font.h"

#include <QStringList>

namespace porukamin {

QFont LabelFont(qreal point_size) {
    QFont font;
    font.setFamilies({
        QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("VL PGothic"),
        QStringLiteral("Hiragino Kaku Gothic ProN"),
    });
    font.setPointSizeF(point_size);
    font.setBold(true);
    return font;
}

}  // namespace porukamin
