// Every text of every catalog (po/LINGUAS and the game's own Japanese) fits
// the place the window draws it in, in the font it is drawn in: the captions
// and the prompt in their labels, the menu bar's entries in one row across
// the window, each message's lines in its box and in the panel drawn inside
// the window. A text fails where it would be cut or would wrap and the
// Japanese is not; a new catalog is measured with no new code. Run at
// scale 1 and 2.

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/catalog.h"
#include "game/texts.h"
#include "game/version_record.h"
#include "qt/gettext_catalog.h"
#include "qt/qt_message.h"
#include "ui_fixture.h"

namespace {

using porukamin::Catalog;

// The languages measured: the game's own first, then every catalog's.
QStringList Languages() {
    QStringList languages{QStringLiteral("ja")};
    QFile list(QStringLiteral(PORUKAMIN_LINGUAS));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return languages;
    }
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString tag = QString::fromUtf8(line).trimmed();
        if (!tag.isEmpty() && !tag.startsWith(QLatin1Char('#'))) {
            languages << tag;
        }
    }
    return languages;
}

// The environment that asks gettext for language.
void AskFor(const QString& language) {
    qputenv("LANGUAGE", language.toUtf8());
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANG");
}

// Every message of the game, named, as the game composes it.
std::vector<std::pair<std::string, std::string>> Messages(const Catalog& catalog) {
    namespace texts = porukamin::texts;
    const auto shown = [&catalog](std::string_view source) {
        return porukamin::Shown(catalog.Text(source));
    };
    std::vector<std::pair<std::string, std::string>> messages{
        {"memorise", shown(texts::kMemorize)},
        {"first-try find", shown(texts::kFirstTryFind)},
        {"later find", shown(texts::kLaterFind)},
        {"miss", shown(texts::kMiss)},
        {"too many tries", shown(texts::kTooManyTries)},
        {"play over", shown(texts::kPlayOver)},
        {"how to play", shown(texts::kHowToPlay)},
    };
    int rating = 0;
    for (const texts::RatingLines& lines : texts::kRatings) {
        messages.emplace_back(
            "rating " + std::to_string(rating++),
            porukamin::Shown(catalog.Text(texts::kSeriesOver) + catalog.Text(lines.praise) + "\n" +
                             catalog.Text(lines.advice)));
    }
    for (const std::string_view confirmation : texts::kFaceChanged) {
        messages.emplace_back("changed", shown(confirmation));
    }
    for (const std::string_view confirmation : texts::kCardsChanged) {
        messages.emplace_back("changed", shown(confirmation));
    }
    for (const std::string_view confirmation : texts::kSpeedChanged) {
        messages.emplace_back("changed", shown(confirmation));
    }
    const porukamin::VersionRecord& record = porukamin::ProgramVersion();
    messages.emplace_back("version",
                          std::string(record.ProductName) + "\r\n" +
                              porukamin::Fill(catalog.Text(texts::kVersionLine), {"10.10.10"}) +
                              "\r\n\r\n" + std::string(record.LegalCopyright));
    return messages;
}

// How much room a text takes against how much its place has.
struct Fit {
    QSize needed;
    QSize room;
    // How far the text runs over its place, across and down.
    QSize Excess() const { return (needed - room).expandedTo(QSize(0, 0)); }
};

QString Describe(const Fit& fit) {
    return QStringLiteral("needs %1 x %2, has %3 x %4")
        .arg(fit.needed.width())
        .arg(fit.needed.height())
        .arg(fit.room.width())
        .arg(fit.room.height());
}

// A label of the window: its text on one line in its font, in the label.
Fit LabelFit(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    return {QSize(metrics.horizontalAdvance(label.text()), metrics.height()),
            label.contentsRect().size()};
}

// The menu bar: every entry in one row inside the window's width, none in
// the overflow menu.
Fit MenuBarFit(const QMenuBar& bar) {
    int right = 0;
    int rows = 0;
    int row_top = -1;
    for (QAction* entry : bar.actions()) {
        const QRect at = bar.actionGeometry(entry);
        if (at.isEmpty()) {
            return {QSize(bar.width() + 1, 0), bar.size()};  // put away in the overflow
        }
        if (at.top() != row_top) {
            ++rows;
            row_top = at.top();
        }
        right = std::max(right, at.right() + 1);
    }
    const auto* overflow = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    if (overflow != nullptr && overflow->isVisible()) {
        right = bar.width() + 1;
    }
    return {QSize(right, rows), QSize(bar.width(), 1)};
}

// A message's text in a box: its lines, whole and unwrapped.
Fit BoxFit(QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label->font());
    const QSize natural =
        metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, label->text()).size();
    const int width = label->contentsRect().width();
    if (!label->wordWrap()) {
        return {natural, QSize(width, natural.height())};
    }
    // The box wraps lines longer than its limit, which depends on the
    // screen's size: each wrap makes the text taller than its lines.
    return {QSize(width, label->heightForWidth(label->width())), QSize(width, natural.height())};
}

// The message panel inside the window: the whole panel in the window.
Fit PanelFit(const QWidget& panel) {
    return {panel.sizeHint(), panel.parentWidget()->size()};
}

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT

  private:
    // Each place's fit in Japanese, the measure of what a translation may do.
    std::map<QString, Fit> japanese_;

    void Check(const QString& language, const QString& place, const Fit& fit) {
        if (language == QStringLiteral("ja")) {
            japanese_[place] = fit;
            return;
        }
        const auto own = japanese_.find(place);
        QVERIFY2(own != japanese_.end(), qPrintable(place));
        // Where the Japanese runs over its place too (a message box on a
        // small screen wraps the help's lines), a translation may run over as
        // far as it does, no further.
        const QSize excess = fit.Excess();
        const QSize allowed = own->second.Excess();
        const bool fits = excess.width() <= allowed.width() && excess.height() <= allowed.height();
        QVERIFY2(fits, qPrintable(QStringLiteral("%1, %2: %3 (Japanese: %4)")
                                      .arg(language, place, Describe(fit), Describe(own->second))));
    }

    void MeasureWindow(const QString& language, const porukamin::GameWindow& form) {
        for (const char* name : {"mes", "L01", "L02"}) {
            const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(label);
            Check(language, QString::fromLatin1(name), LabelFit(*label));
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        Check(language, QStringLiteral("menu bar"), MenuBarFit(*form.menuBar()));
    }

    void MeasureMessages(const QString& language, porukamin::GameWindow& form,
                         const Catalog& catalog) {
        QWidget& table = *form.centralWidget();
        const porukamin::KeptInSight in_sight{QRect(0, 0, table.width(), 112), {}, {}};
        const QString title = QString::fromStdString(catalog.Text(porukamin::texts::kProgramName));
        int index = 0;
        for (const auto& [name, text] : Messages(catalog)) {
            const QString place =
                QStringLiteral("%1 %2").arg(index++).arg(QString::fromStdString(name));
            {
                porukamin::QtMessage message(
                    &table, in_sight, title, text, [] {}, porukamin::MessageKind::Box);
                QMessageBox* box = nullptr;
                QTRY_VERIFY((box = ui_test::VisibleBox(form)) != nullptr);
                QVERIFY(QTest::qWaitForWindowExposed(box));
                Check(language, QStringLiteral("box of ") + place, BoxFit(*box));
            }
            {
                porukamin::QtMessage message(
                    &table, in_sight, title, text, [] {}, porukamin::MessageKind::InWindow);
                const QWidget* panel = nullptr;
                for (const QWidget* open : form.findChildren<QWidget*>(QStringLiteral("message"))) {
                    panel = open->isVisible() ? open : panel;
                }
                QVERIFY(panel);
                Check(language, QStringLiteral("panel of ") + place, PanelFit(*panel));
            }
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

  private slots:
    void everyCatalogFitsItsPlaces() {
        const QStringList languages = Languages();
        QVERIFY(languages.size() > 1);
        for (const QString& language : languages) {
            AskFor(language);
            ui_test::WindowUnderTest window;
            QVERIFY(window.ShowAndWait());
            const porukamin::GettextCatalog catalog(porukamin::LocaleDirOfProgram(
                QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()));
            // The catalog answers for the language measured, not the Japanese.
            QCOMPARE(QString::fromUtf8(catalog.Language().data(),
                                       static_cast<qsizetype>(catalog.Language().size())),
                     language);
            MeasureWindow(language, *window.form);
            if (QTest::currentTestFailed()) {
                return;
            }
            MeasureMessages(language, *window.form, catalog);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
