#include "ui/label_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdio>

namespace porukamin {

namespace {

// The first of these that the system has: the original face (Windows), the
// Linux faces, then the gothics every Windows and macOS has.
QStringList JapaneseGothicFamilies() {
    return {
        QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("VL PGothic"),
        QStringLiteral("Yu Gothic UI"),
        QStringLiteral("Meiryo"),
        QStringLiteral("Hiragino Sans"),
        QStringLiteral("Hiragino Kaku Gothic ProN"),
    };
}

}  // namespace

QFont LabelFont(qreal point_size) {
    QFont font;
    font.setFamilies(JapaneseGothicFamilies());
    font.setPointSizeF(point_size);
    font.setBold(true);
    return font;
}

QFont WithJapaneseFallback(const QFont& font) {
    QFont result = font;
    result.setFamilies(QStringList{font.family()} + JapaneseGothicFamilies());
    return result;
}

void WarnIfNoJapaneseFont() {
    if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
        std::fputs(
            "porukamin: no Japanese font found, texts will show as empty boxes; install "
            "fonts-ipafont-gothic or fonts-noto-cjk\n",
            stderr);
    }
}

}  // namespace porukamin
