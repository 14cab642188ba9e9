#include "qt/label_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdio>

#include "shared/layout.h"

namespace porukamin {

namespace {

QStringList JapaneseGothicFamilies() {
    QStringList families;
    for (const std::string_view face : layout::kLabelFaces) {
        families << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    }
    return families;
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
