// The window's events reach the game: places, menu commands, close.

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "game/game.h"
#include "qt/card_looks.h"
#include "shared/place_names.h"
#include "ui_fixture.h"

using porukamin::Cue;
using porukamin::Stock;
using ui_test::VisibleBox;
using ui_test::WindowUnderTest;

namespace {

// Counts the close events a window gets.
class CloseCounter final : public QObject {
  public:
    int closes = 0;

  protected:
    // An event filter sees each event before the window does, so a close is counted whether or not
    // the window then accepts it.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            ++closes;
        }
        // False passes the event on to the window. True would swallow the close, and the window
        // under test would stay open.
        return false;
    }
};

// Blank lines are kept as entries of their own, so the line counts and indexes the tests check
// include them.
QStringList Lines(const QMessageBox& box) {
    return box.text().split(QLatin1Char('\n'));
}

}  // namespace

class FormCommandsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<WindowUnderTest> window_;

  private slots:
    // Qt Test runs this before each test function and again before each data row, so state written
    // through MutableState() never reaches the next case. If the window fails to show, the test
    // function is skipped.
    void init() {
        window_ = std::make_unique<WindowUnderTest>();
        QVERIFY(window_->ShowAndWait());
    }
    void cleanup() { window_.reset(); }

    // Each table place tells the game its own position: a guess there turns
    // that place's card.
    void placeClicksReachTheGame_data() {
        QTest::addColumn<int>("k");
        for (int k = 1; k <= 5; ++k) {
            QTest::addRow("Pic%d", k) << k;
        }
    }

    void placeClicksReachTheGame() {
        QFETCH(int, k);
        porukamin::GameState& state = window_->Core().MutableState();
        // Code 3 puts five cards in play. With fewer, the clicks on the rightmost places would be
        // no guesses.
        state.CardsSetting = 3;
        // Opens the table for guesses directly, which spares the test a deal with its real pauses.
        state.Accepting = 1;
        for (int p = 1; p <= 5; ++p) {
            state.Slot(p) = static_cast<std::int16_t>(p);
        }
        // Slot k holds the value k, so the target has to be another value: k = 1 gives 2, k = 4
        // gives 5 and k = 5 wraps round to 1.
        state.TargetValue = static_cast<std::int16_t>(k % 5 + 1);  // a miss
        QTest::mouseClick(window_->Place(k), Qt::LeftButton);
        // The place holds the value k in the first face set, whose pictures start at 8 for the
        // value 1; k = 5 gives 12.
        const auto face = static_cast<Stock>(7 + k);
        // Starts at 0 to take in the target place as well: a guess must turn one card and leave
        // the other five places empty.
        for (int p = 0; p <= 5; ++p) {
            QCOMPARE(window_->Place(p)->Picture().isNull(), p != k);
        }
        QCOMPARE(window_->Place(k)->accessibleName(),
                 QString::fromStdString(porukamin::PlaceAccessibleName(
                     porukamin::SourceTexts(), porukamin::TablePlace(k), face)));
        // front() needs a non-empty list. Only the first cue is compared, because the buzz for the
        // miss may follow it.
        QVERIFY(!window_->cues->plays.empty());
        QCOMPARE(window_->cues->plays.front(), Cue::CardTurn);
    }

    void clicksOnTheTargetPlaceLabelsAndPanelsDoNothing() {
        porukamin::GameState& state = window_->Core().MutableState();
        // The table is open and place 1 holds the target, so a stray click taken as a guess there
        // would be a find, with a cue and a turned card to show for it.
        state.Accepting = 1;
        state.Slot(1) = 1;
        state.TargetValue = 1;
        for (const char* name : {"Pic0", "mes", "L01", "L1", "Shape1", "Shape2"}) {
            QTest::mouseClick(window_->Control(name), Qt::LeftButton);
        }
        QTest::mouseClick(window_->form->centralWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(window_->cues->plays.empty());
        QCOMPARE(state.Accepting, 1);
        for (int p = 0; p <= 5; ++p) {
            QVERIFY(window_->Place(p)->Picture().isNull());
        }
    }

    // A click is a left press and a release inside the place.
    void whatCountsAsAClick() {
        porukamin::PicturePlace* place = window_->Place(3);
        QSignalSpy clicks(place, &porukamin::PicturePlace::clicked);
        QTest::mouseClick(place, Qt::RightButton);
        QCOMPARE(clicks.size(), 0);
        // Pressed inside but released at x = 100, beyond the place's edge, so no click may come of
        // it.
        QTest::mousePress(place, Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseRelease(place, Qt::LeftButton, {}, QPoint(100, 40));
        QCOMPARE(clicks.size(), 0);
        QTest::mouseClick(place, Qt::LeftButton, {}, QPoint(63, 88));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.last().at(0).toInt(), 1);
        // The second press of a double click comes as a double click event:
        // the place tells its click as the second, for the midend to judge.
        QTest::mouseClick(place, Qt::LeftButton);
        QTest::mouseDClick(place, Qt::LeftButton);
        // The release completes the second click. One click from before, the single click and this
        // one make three.
        QTest::mouseRelease(place, Qt::LeftButton);
        QCOMPARE(clicks.size(), 3);
        QCOMPARE(clicks.last().at(0).toInt(), 2);
    }

    void startCommandBeginsASeries() {
        window_->Action("mnuSTART")->trigger();
        QVERIFY(window_->Core().Busy());
        QVERIFY(!window_->Action("mnuSTART")->isEnabled());
        for (const char* menu : {"mnuGARA", "mnuKAZU", "mnuSPEED"}) {
            QVERIFY2(!window_->Menu(menu)->menuAction()->isEnabled(), menu);
        }
        QVERIFY(window_->Action("mnuEND")->isEnabled());
        QVERIFY(window_->Menu("mnuHELP")->menuAction()->isEnabled());
        // No first-click finds yet, while the play under way is already counted as number 1.
        QCOMPARE(window_->Control<QLabel>("L1")->text(), QStringLiteral("0"));
        QCOMPARE(window_->Control<QLabel>("L2")->text(), QStringLiteral("1"));
        // The first card turns up after its pause, then the memorise message.
        QTRY_VERIFY(!window_->Place(1)->Picture().isNull());
        QTRY_VERIFY(VisibleBox(*window_->form) != nullptr);
    }

    void settingsItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("group");
        QTest::addColumn<QString>("confirmation");
        const QStringList faces{"mnuE0", "mnuE1"};
        const QStringList cards{"mnuMAI0", "mnuMAI1", "mnuMAI2"};
        const QStringList speeds{"mnuSOKU0", "mnuSOKU1", "mnuSOKU2"};
        QTest::newRow("数字") << "mnuE0" << faces << "「数字」に変更しました。";
        QTest::newRow("ｲﾗｽﾄ") << "mnuE1" << faces << "「ｲﾗｽﾄ」に変更しました。";
        QTest::newRow("３枚") << "mnuMAI0" << cards << "「３枚」に変更しました。";
        QTest::newRow("４枚") << "mnuMAI1" << cards << "「４枚」に変更しました。";
        QTest::newRow("５枚") << "mnuMAI2" << cards << "「５枚」に変更しました。";
        QTest::newRow("遅め") << "mnuSOKU0" << speeds << "「遅め」に変更しました。";
        QTest::newRow("普通") << "mnuSOKU1" << speeds << "「普通」に変更しました。";
        QTest::newRow("早い") << "mnuSOKU2" << speeds << "「早い」に変更しました。";
    }

    // Choosing an item, the marked one included, leaves exactly that item
    // marked and confirms it.
    void settingsItems() {
        QFETCH(QString, item);
        QFETCH(QStringList, group);
        QFETCH(QString, confirmation);
        window_->form->findChild<QAction*>(item)->trigger();
        // The marks are compared before the message is closed. For mnuMAI1 the group must read
        // false, true, false.
        for (const QString& other : group) {
            QCOMPARE(window_->form->findChild<QAction*>(other)->isChecked(), other == item);
        }
        QMessageBox* box = VisibleBox(*window_->form);
        QVERIFY(box);
        QCOMPARE(box->text(), confirmation);
        ui_test::ClickOk(*box);
        // The game stays busy until its message is closed, and may only learn of that from the
        // event loop, hence the polling.
        QTRY_VERIFY(!window_->Core().Busy());
    }

    void settingsCodesFollowTheItems() {
        const porukamin::GameState& state = window_->Core().State();
        // Closes the confirmation before returning, since a busy game turns the next item down. A
        // failed QVERIFY leaves only this lambda, not the test function.
        const auto choose = [&](const char* item) {
            window_->Action(item)->trigger();
            QMessageBox* box = VisibleBox(*window_->form);
            QVERIFY(box);
            ui_test::ClickOk(*box);
            QTRY_VERIFY(!window_->Core().Busy());
        };
        choose("mnuE1");
        choose("mnuMAI2");
        choose("mnuSOKU1");
        // Codes count from 1 and item names from 0: mnuE1 gives 2, mnuMAI2 gives 3.
        QCOMPARE(state.FaceSetting, 2);
        QCOMPARE(state.CardsSetting, 3);
        QCOMPARE(state.SpeedSetting, 2);
    }

    // The game may turn an item down while it is busy; the item's own check
    // mark must not move then.
    void itemIgnoredWhileBusyKeepsTheMarks() {
        // The open rules message is what keeps the game busy; it stays open to the end of the
        // test.
        window_->Action("mnuASOBI")->trigger();
        QVERIFY(window_->Core().Busy());
        window_->Action("mnuE1")->trigger();
        window_->Action("mnuE0")->trigger();
        QVERIFY(window_->Action("mnuE0")->isChecked());
        QVERIFY(!window_->Action("mnuE1")->isChecked());
        QCOMPARE(window_->Core().State().FaceSetting, 1);
    }

    void helpMessages() {
        window_->Action("mnuASOBI")->trigger();
        QMessageBox* rules = VisibleBox(*window_->form);
        QVERIFY(rules);
        const QStringList lines = Lines(*rules);
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines[0], QStringLiteral("☆☆☆☆ このｹﾞｰﾑの遊び方 ☆☆☆☆"));
        // This separator is a single space, unlike the truly empty line in the version text below.
        QCOMPARE(lines[1], QStringLiteral(" "));
        ui_test::ClickOk(*rules);
        QTRY_VERIFY(!window_->Core().Busy());

        window_->Action("mnuVER")->trigger();
        QMessageBox* version = VisibleBox(*window_->form);
        QVERIFY(version);
        QCOMPARE(version->windowTitle(), QStringLiteral("ﾎﾟﾙｶﾐﾝ"));
        const QStringList version_lines = Lines(*version);
        QCOMPARE(version_lines.size(), 4);
        QCOMPARE(version_lines[1], QStringLiteral("バージョン 1.0.0"));
        QCOMPARE(version_lines[2], QString());
        QVERIFY(window_->cues->plays.empty());
    }

    void exitCommandClosesOnce() {
        // Destroyed at the end of this function, before cleanup() drops the window, which also
        // removes the filter.
        CloseCounter counter;
        window_->form->installEventFilter(&counter);
        window_->Action("mnuEND")->trigger();
        QVERIFY(!window_->form->isVisible());
        QCOMPARE(counter.closes, 1);
        QVERIFY(window_->cues->stops >= 1);
    }

    void closeBoxWhileAMessageIsOpen() {
        window_->Action("mnuVER")->trigger();
        // QPointer turns null once the box is deleted, so the last check can watch for that
        // without touching freed memory.
        QPointer<QMessageBox> box = VisibleBox(*window_->form);
        QVERIFY(box);
        QVERIFY(window_->form->close());
        QVERIFY(!window_->form->isVisible());
        QVERIFY(window_->cues->stops >= 1);
        QTRY_VERIFY(box.isNull());
    }

    // Closing in the middle of the deal abandons the play: nothing of it
    // goes on behind the closed window.
    void closeBoxDuringAPauseAbandonsThePlay() {
        window_->Action("mnuSTART")->trigger();
        QVERIFY(window_->form->close());
        // Taken after the close, so cues from the opening of the play do not count against it.
        const std::size_t cues = window_->cues->plays.size();
        // Real time for a pause left running to end; a deal that went on would then add cues or
        // open a message.
        QTest::qWait(1500);
        QCOMPARE(window_->cues->plays.size(), cues);
        QVERIFY(VisibleBox(*window_->form) == nullptr);
        // Finds hidden boxes too, not just one on screen.
        QVERIFY(window_->form->findChildren<QMessageBox*>().isEmpty());
    }
};

// Supplies the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(FormCommandsTest)
#include "game_window_commands_test.moc"
