#include "qt/label_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <string_view>

#include "shared/layout.h"

namespace porukamin {

namespace {

QString FaceName(std::string_view face) {
    return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

// The first of the labels' faces that is installed, looked up once; all of
// them where none is. Qt asks fontconfig about every face a font names that
// the system lacks (the Windows and macOS gothics here), for each size the
// window draws with: naming only the installed one saves that on the way to
// the first frame. A face is found by any of its names: in a Japanese locale
// the font database lists IPAPGothic as "IPA Pゴシック".
QStringList JapaneseGothicFamilies() {
    static const QStringList families = [] {
        QStringList all;
        for (const std::string_view face : layout::kLabelFaces) {
            const QString name = FaceName(face);
            if (QFontDatabase::hasFamily(name)) {
                return QStringList{name};
            }
            all << name;
        }
        return all;
    }();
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

bool DrawsJapanese(const QFont& font) {
    // Asked of the font the window draws with, this loads no face but those
    // it already draws with, as long as one of them has the glyphs; only
    // where none has them are the system's fallbacks searched. (Asking the
    // font database for the Japanese families instead sorts out the writing
    // systems of every installed face.)
    const QFontMetrics metrics(font);
    for (const QChar glyph : QStringLiteral("ﾎﾟﾙｶﾐﾝ終了")) {
        if (!metrics.inFont(glyph)) {
            return false;
        }
    }
    return true;
}

void WarnIfNoJapaneseFont(const QFont& font) {
    if (!DrawsJapanese(font)) {
        std::fputs(
            "porukamin: no Japanese font found, texts will show as empty boxes; install "
            "fonts-ipafont-gothic or fonts-noto-cjk\n",
            stderr);
    }
}

}  // namespace porukamin
