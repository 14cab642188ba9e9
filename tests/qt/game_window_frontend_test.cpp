// The game's front end on the window's own controls, without the game.

#include "qt/game_window_frontend.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "game/catalog.h"
#include "qt/card_looks.h"
#include "qt/game_window_controls.h"
#include "qt/game_window_menus.h"
#include "qt/game_window_table.h"
#include "qt/picture_place.h"
#include "qt/svg_render.h"
#include "shared/place_names.h"
#include "ui_fixture.h"

using porukamin::Cue;
using porukamin::Place;
using porukamin::Stock;

// QTest::addColumn and QFETCH pass test data through QVariant, so an enum used as a column type
// has to be declared to Qt's meta-type system first; without this line the "look" column would not
// compile.
Q_DECLARE_METATYPE(porukamin::Stock)
Q_DECLARE_METATYPE(porukamin::Place)

namespace {

// In logical pixels. The pictures themselves are this times the screen's ratio: at ratio 2 a card
// is 120 by 170 device pixels.
constexpr QSize kCard(60, 85);

// A front end wired to real controls, a recording sound player and a counter for close requests.
// Members are destroyed in reverse order, so the front end stays last: it goes before the
// controls, looks, player and window it was given.
struct Table {
    QWidget window;
    QMenuBar bar;
    porukamin::GameWindowControls controls;
    std::shared_ptr<ui_test::CueLog> cues = std::make_shared<ui_test::CueLog>();
    ui_test::RecordingCuePlayer sound{cues};
    std::unique_ptr<porukamin::CardLooks> looks;
    int close_requests = 0;
    std::unique_ptr<porukamin::GameWindowFrontend> frontend;

    // The order matters: BuildTable and BuildMenuBar are both handed the same controls, and the
    // front end is made only once both have run. The bar is a widget of its own here, not a child
    // of the window.
    Table() {
        window.resize(417, 266);
        porukamin::BuildTable(window, porukamin::SourceTexts(), controls);
        porukamin::BuildMenuBar(bar, porukamin::SourceTexts(), controls);
        looks = std::make_unique<porukamin::CardLooks>(window.devicePixelRatioF());
        // The close callback captures this, so the fixture must stay at one address. Its QWidget
        // members already rule out copying or moving it.
        frontend = std::make_unique<porukamin::GameWindowFrontend>(controls, *looks, sound, window,
                                                                   porukamin::SourceTexts(),
                                                                   [this] { ++close_requests; });
    }

    porukamin::PicturePlace& PlaceAt(Place place) const { return *controls.PlaceAt(place); }
};

// The share of a place's inner area in the given colour, on the screen.
double ShareOfColour(porukamin::PicturePlace& place, const QColor& colour) {
    // A grab is in device pixels, so the logical rectangle is scaled by the image's own ratio
    // before any pixel is read. It starts 2 logical pixels in, which leaves the place's edge out
    // of the count.
    const QImage shot = place.grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect inner(qRound(2 * ratio), qRound(2 * ratio), qRound(60 * ratio), qRound(85 * ratio));
    int matching = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=. At
    // ratio 1 the rows run from 2 to 86, which is 85 of them.
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Each channel may be off by 2, so small rounding differences in drawing still count
            // as the same colour.
            if (std::abs(c.red() - colour.red()) <= 2 &&
                std::abs(c.green() - colour.green()) <= 2 &&
                std::abs(c.blue() - colour.blue()) <= 2) {
                ++matching;
            }
        }
    }
    // The cast comes before the division; in whole numbers any share below 1 would come out as 0.
    return static_cast<double>(matching) / (inner.width() * inner.height());
}

}  // namespace

class WindowFrontendTest : public QObject {
    Q_OBJECT

  private slots:
    void everyLookShowsItsArt_data() {
        QTest::addColumn<Stock>("look");
        QTest::addColumn<QString>("art");  // empty: no picture
        QTest::newRow("P00 back") << Stock::CardBack << ":/art/back.svg";
        for (int v = 1; v <= 5; ++v) {
            QTest::addRow("P0%d illustration", v)
                << static_cast<Stock>(v) << QStringLiteral(":/art/illustration%1.svg").arg(v);
        }
        QTest::newRow("P06 empty table place") << Stock::EmptyTablePlace << QString();
        QTest::newRow("P07 empty target") << Stock::EmptyTarget << QString();
        for (int v = 1; v <= 5; ++v) {
            // The number looks follow the two empty ones, so v = 1 gives value 8 and the row "P08
            // number", and v = 5 gives value 12 and "P12 number".
            QTest::addRow("P%02d number", 7 + v)
                << static_cast<Stock>(7 + v) << QStringLiteral(":/art/number%1.svg").arg(v);
        }
    }

    void everyLookShowsItsArt() {
        QFETCH(Stock, look);
        QFETCH(QString, art);
        Table table;
        for (const Place place : {Place::Table1, Place::Table5, Place::Target}) {
            // Start from another picture, so that a look that leaves the
            // place alone cannot pass.
            table.frontend->SetPicture(place, Stock::IllustrationFace3);
            table.frontend->SetPicture(place, look);
            const QPixmap& shown = table.PlaceAt(place).Picture();
            if (art.isEmpty()) {
                QVERIFY(shown.isNull());
            } else {
                // The same ratio the fixture gave to CardLooks; with another one the two images
                // would differ in size and never compare equal.
                const qreal ratio = table.window.devicePixelRatioF();
                const QPixmap expected = porukamin::RenderSvg(art, kCard, ratio);
                // Checked before the comparison, because two null pictures turn into equal images
                // and the test would pass with no art at all.
                QVERIFY2(!expected.isNull(), qPrintable(art));
                QCOMPARE(shown.toImage(), expected.toImage());
            }
            // Only contained, not equal: the accessible name may say more than the look's name.
            QVERIFY(table.PlaceAt(place).accessibleName().contains(
                QString::fromStdString(porukamin::LookName(porukamin::SourceTexts(), look))));
        }
    }

    void picturesAreTheArtRenderedAtTheDensity_data() {
        QTest::addColumn<qreal>("ratio");
        // 1 and 2: the pictures the build stored; 3: rendered by the game.
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
        QTest::newRow("3x") << 3.0;
    }

    // Builds CardLooks alone, with no window, so ratios other than the screen's can be tried. Each
    // look is compared with a fresh rendering of its drawing.
    void picturesAreTheArtRenderedAtTheDensity() {
        QFETCH(qreal, ratio);
        const porukamin::CardLooks looks(ratio);
        int pictures = 0;
        for (int i = 0; i < porukamin::kStockCount; ++i) {
            const auto look = static_cast<Stock>(i);
            const QPixmap& picture = looks.Picture(look);
            if (picture.isNull()) {
                // A null picture is right only for a look that has no art resource; for the others
                // it means that the drawing was not loaded.
                QVERIFY(porukamin::ArtResource(look).isEmpty());
                continue;
            }
            ++pictures;
            // Size in device pixels: at ratio 3 it is 180 by 255, while the size independent of
            // the device, checked below, stays 60 by 85.
            QCOMPARE(picture.size(), kCard * ratio);
            QCOMPARE(picture.devicePixelRatio(), ratio);
            QCOMPARE(picture.deviceIndependentSize(), QSizeF(kCard));
            // Pixel for pixel what the game's renderer makes of the drawing.
            const QPixmap fresh = porukamin::RenderSvg(porukamin::ArtResource(look), kCard, ratio);
            QCOMPARE(picture.toImage(), fresh.toImage());
        }
        // One back, five illustrations and five numbers. Without this count the loop would also
        // pass if every look came out null and named no art.
        QCOMPARE(pictures, 11);
    }

    void backShowsItsBlueGroundInsideTheFrame() {
        Table table;
        porukamin::PicturePlace& place = table.PlaceAt(Place::Table2);
        const QColor green(0, 128, 0);
        const QColor blue(1, 156, 216);
        // An empty place is green all over its inner area. This also shows that the measuring
        // works before the back is set.
        QCOMPARE(ShareOfColour(place, green), 1.0);
        table.frontend->SetPicture(Place::Table2, Stock::CardBack);
        // An exact comparison is enough: with no matching pixel the share is 0 divided by the
        // area, which is exactly 0.0.
        QVERIFY(ShareOfColour(place, green) == 0.0);
        // At ratio 1 the inner area has 60 * 85 = 5100 pixels, so more than 1020 of them must be
        // the blue; the rest is left to the back's pattern.
        QVERIFY2(ShareOfColour(place, blue) > 0.2, "the back's ground");
        table.frontend->SetPicture(Place::Table2, Stock::EmptyTablePlace);
        QCOMPARE(ShareOfColour(place, green), 1.0);
    }

    void missingArtGivesNoPicture() {
        // RenderSvg reports a missing drawing by a null picture, which is what the isNull checks
        // in the tests above rely on.
        QVERIFY(porukamin::RenderSvg(QStringLiteral(":/art/missing.svg"), kCard, 1.0).isNull());
    }

    void countersAndPrompt() {
        Table table;
        // Two counters get different texts, so a mix-up between them would show.
        table.frontend->SetCounterText(porukamin::Counter::FirstTryFinds, "3");
        table.frontend->SetCounterText(porukamin::Counter::Plays, "5");
        QCOMPARE(table.controls.CounterAt(porukamin::Counter::FirstTryFinds)->text(),
                 QStringLiteral("3"));
        QCOMPARE(table.controls.CounterAt(porukamin::Counter::Plays)->text(), QStringLiteral("5"));
        QCOMPARE(table.controls.CounterAt(porukamin::Counter::FirstTryFinds)->objectName(),
                 QStringLiteral("L1"));
        table.frontend->SetCounterText(porukamin::Counter::FirstTryFinds, "");
        QCOMPARE(table.controls.CounterAt(porukamin::Counter::FirstTryFinds)->text(), QString());

        // isVisible() is false for a child of a window that is not shown, so without this the
        // check after SetPromptVisible(true) would fail.
        table.window.show();
        QLabel* prompt = table.controls.prompt;
        QCOMPARE(prompt->objectName(), QStringLiteral("mes"));
        table.frontend->SetPromptVisible(false);
        QVERIFY(!prompt->isVisible());
        table.frontend->SetPromptVisible(true);
        QVERIFY(prompt->isVisible());
    }

    void menusAndCheckMarks() {
        Table table;
        // Entries are looked up by object name; findChild gives null when the bar has no such
        // action.
        const auto named = [&](const char* name) {
            return table.bar.findChild<QAction*>(QString::fromLatin1(name));
        };
        // Start and Exit are plain actions. The others are submenus, and menuAction() is the entry
        // that stands for each in the bar, so that is where the enabled state is read.
        const struct {
            porukamin::Menu menu;
            QAction* action;
        } menus[] = {
            {porukamin::Menu::Start, named("mnuSTART")},
            {porukamin::Menu::Exit, named("mnuEND")},
            {porukamin::Menu::FaceSet, table.bar.findChild<QMenu*>("mnuGARA")->menuAction()},
            {porukamin::Menu::CardCount, table.bar.findChild<QMenu*>("mnuKAZU")->menuAction()},
            {porukamin::Menu::Speed, table.bar.findChild<QMenu*>("mnuSPEED")->menuAction()},
            {porukamin::Menu::Help, table.bar.findChild<QMenu*>("mnuHELP")->menuAction()},
        };
        for (const auto& [menu, action] : menus) {
            QVERIFY(action);
            // Off first and then on, so both directions are seen to take effect whatever the state
            // was at the start.
            table.frontend->SetMenuEnabled(menu, false);
            QVERIFY(!action->isEnabled());
            table.frontend->SetMenuEnabled(menu, true);
            QVERIFY(action->isEnabled());
        }

        table.frontend->SetChecked(porukamin::SettingsMenu::Speed, 0, false);
        table.frontend->SetChecked(porukamin::SettingsMenu::Speed, 2, true);
        QVERIFY(!named("mnuSOKU0")->isChecked());
        QVERIFY(!named("mnuSOKU1")->isChecked());
        QVERIFY(named("mnuSOKU2")->isChecked());
        table.frontend->SetChecked(porukamin::SettingsMenu::Faces, 1, true);
        QVERIFY(named("mnuE1")->isChecked());
        QVERIFY(named("mnuE0")->isChecked());  // each mark is set on its own
        // An index outside the array is ignored, not a crash.
        table.frontend->SetChecked(porukamin::SettingsMenu::Faces, 2, true);
        table.frontend->SetChecked(porukamin::SettingsMenu::CardCount, -1, true);
    }

    void soundAndClosing() {
        Table table;
        table.frontend->PlayCue(Cue::Miss);
        table.frontend->PlayCue(Cue::CardTurn);
        table.frontend->StopSound();
        // The log is shared between the recording player and the fixture, so the test reads here
        // what the front end played, in order.
        QCOMPARE(table.cues->plays, (std::vector<Cue>{Cue::Miss, Cue::CardTurn}));
        QCOMPARE(table.cues->stops, 1);
        table.frontend->CloseWindow();
        QCOMPARE(table.close_requests, 1);
    }

    void waitsAndRandom() {
        Table table;
        table.window.show();
        int resumed = 0;
        // The callback runs from the event loop, so QTRY_COMPARE keeps processing events until the
        // count changes. The counter is carried on: 1 after the pause, 2 after the message.
        auto pause = table.frontend->StartPause(10, [&] { ++resumed; });
        QTRY_COMPARE(resumed, 1);

        auto message = table.frontend->StartMessage("a\r\nb", [&] { ++resumed; });
        QMessageBox* box = ui_test::VisibleBox(table.window);
        QVERIFY(box);
        // The text was given with a CR LF line end; the box must show a plain line feed.
        QCOMPARE(box->text(), QStringLiteral("a\nb"));
        ui_test::ClickOk(*box);
        QTRY_COMPARE(resumed, 2);

        table.frontend->Reseed();
        for (int i = 0; i < 1000; ++i) {
            const double r = table.frontend->NextRandom();
            // The range is half open: 0 may come up, 1 may not.
            QVERIFY(r >= 0.0 && r < 1.0);
        }
    }
};

// Supplies main() and the application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_MAIN(WindowFrontendTest)
#include "game_window_frontend_test.moc"
