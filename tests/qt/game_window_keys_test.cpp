// The game played by keys: F2, the digits, the focus ring walked by arrows
// and Tab, Space and Return, F10 and Alt for the menu bar; all of it shut
// while the game waits on a pause or a message.

#include <QAccessible>
#include <QImage>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "game/game.h"
#include "qt/card_looks.h"
#include "qt/game_window_layout.h"
#include "ui_fixture.h"

using porukamin::Stock;
using ui_test::VisibleBox;
using ui_test::WindowUnderTest;

namespace {

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A logical rectangle of a grabbed image, in its device pixels.
QRect Device(const QRect& logical, const QImage& image) {
    const qreal dpr = image.devicePixelRatio();
    return QRect(qRound(logical.x() * dpr), qRound(logical.y() * dpr),
                 qRound(logical.width() * dpr), qRound(logical.height() * dpr));
}

}  // namespace

class KeyboardPlayTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<WindowUnderTest> window_;

    porukamin::Game& Core() const { return window_->Core(); }
    QMenuBar& Bar() const { return *window_->form->menuBar(); }
    QWidget* Ring() const { return window_->Control("focusRing"); }
    bool RingShown() const { return Ring()->isVisible(); }

    // Keys come as the platform delivers them: to the window's focus
    // widget, with the shortcut override first.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(window_->form->windowHandle(), key, modifiers);
    }

    // The game waits for a guess as after the target showed: cards 1..5 at
    // places 1..5, the target's value given.
    void AwaitGuess(int cards_setting, int target) const {
        porukamin::GameState& state = Core().MutableState();
        state.CardsSetting = static_cast<std::int16_t>(cards_setting);
        state.Accepting = 1;
        state.Misses = 0;
        for (int p = 1; p <= 5; ++p) {
            state.Slot(p) = static_cast<std::int16_t>(p);
            state.Tried(p) = 0;
        }
        state.TargetValue = static_cast<std::int16_t>(target);
    }

    // The place that has the window's focus (the focus itself while the
    // window is active; a message box takes it meanwhile), or 0.
    int FocusedPlace() const {
        for (int k = 1; k <= 5; ++k) {
            if (window_->form->focusWidget() == window_->Place(k)) {
                return k;
            }
        }
        return 0;
    }

    // The ring shows around place k and k has the window's focus.
    bool RingAt(int k) const {
        constexpr int kOut = 4;
        return RingShown() && FocusedPlace() == k &&
               Ring()->geometry() ==
                   window_->Place(k)->geometry().adjusted(-kOut, -kOut, kOut, kOut);
    }

    bool Revealed(int k) const { return !window_->Place(k)->Picture().isNull(); }

    // Keys of every kind while the game waits on a pause, or those that do
    // not answer it while it waits on a message (the keyboard is the
    // message's then: Return answers it, wherever it landed).
    void PressStrayKeys() const {
        QVERIFY(Core().Busy());
        const bool message = VisibleBox(*window_->form) != nullptr;
        for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Right, Qt::Key_Tab,
                            Qt::Key_Space, Qt::Key_Return, Qt::Key_F2, Qt::Key_F10}) {
            if (!message || (key != Qt::Key_Space && key != Qt::Key_Return)) {
                Press(key);
            }
        }
        QCOMPARE(VisibleBox(*window_->form) != nullptr, message);
        QVERIFY(!RingShown());
        QCOMPARE(FocusedPlace(), 0);
        QVERIFY(Bar().activeAction() == nullptr);
        QCOMPARE(Core().State().Misses, 0);
        QCOMPARE(Core().State().PlayNumber, 1);
    }

    void CloseBox() const {
        QMessageBox* box = VisibleBox(*window_->form);
        QVERIFY(box != nullptr);
        ui_test::ClickOk(*box);
        QTRY_VERIFY(VisibleBox(*window_->form) == nullptr);
    }

  private slots:
    void init() {
        window_ = std::make_unique<WindowUnderTest>();
        QVERIFY(window_->ShowAndWait());
        window_->form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_->form.get()));
    }
    void cleanup() { window_.reset(); }

    // Keypad digits too; places beyond the card count take no guess.
    void digitKeysGuessThePlaceOfTheirNumber_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("keypad");
        for (int k = 1; k <= 5; ++k) {
            QTest::addRow("%d", k) << k << false;
            QTest::addRow("keypad %d", k) << k << true;
        }
    }
    void digitKeysGuessThePlaceOfTheirNumber() {
        QFETCH(int, k);
        QFETCH(bool, keypad);
        AwaitGuess(1, k % 3 + 1);  // three cards, a miss wherever the guess falls
        Press(static_cast<Qt::Key>(Qt::Key_0 + k), keypad ? Qt::KeypadModifier : Qt::NoModifier);
        const bool in_play = k <= 3;
        for (int p = 1; p <= 5; ++p) {
            QCOMPARE(Revealed(p), in_play && p == k);
        }
        QCOMPARE(VisibleBox(*window_->form) != nullptr, in_play);
        // A message is open: no guess is awaited. A digit for a place out of
        // play is still a key used while a guess is awaited.
        QCOMPARE(RingShown(), !in_play);
        if (in_play) {
            CloseBox();
            QTRY_COMPARE(Core().State().Tried(k), 1);
            // The card just turned up takes no guess: the ring moved on from
            // it to the next face-down place.
            QVERIFY(RingAt(k % 3 + 1));
        }
    }

    void aBarredPlaceTakesNoGuessByKey() {
        AwaitGuess(1, 1);
        Core().MutableState().Tried(2) = 1;
        Press(Qt::Key_Right);  // shows the ring at place 1
        Press(Qt::Key_2);
        QVERIFY(!Revealed(2));
        QVERIFY(!Core().Busy());
        QVERIFY(RingAt(1));
    }

    // Four cards: the ring walks 1..4 and wraps; the first key only shows it.
    void arrowsAndTabWalkThePlacesInPlay() {
        AwaitGuess(2, 1);
        QVERIFY(!RingShown());
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int place;
        } steps[] = {
            {Qt::Key_Right, Qt::NoModifier, 1}, {Qt::Key_Right, Qt::NoModifier, 2},
            {Qt::Key_Down, Qt::NoModifier, 3},  {Qt::Key_Tab, Qt::NoModifier, 4},
            {Qt::Key_Right, Qt::NoModifier, 1}, {Qt::Key_Left, Qt::NoModifier, 4},
            {Qt::Key_Up, Qt::NoModifier, 3},    {Qt::Key_Backtab, Qt::ShiftModifier, 2},
            {Qt::Key_Left, Qt::NoModifier, 1},  {Qt::Key_Backtab, Qt::ShiftModifier, 4},
        };
        for (const auto& step : steps) {
            Press(step.key, step.modifiers);
            QVERIFY2(RingAt(step.place),
                     qPrintable(QStringLiteral("after key %1 the ring should be at place %2")
                                    .arg(step.key)
                                    .arg(step.place)));
        }
        QCOMPARE(window_->Place(5)->focusPolicy(), Qt::NoFocus);
        QVERIFY(!Core().Busy());
        for (int p = 1; p <= 5; ++p) {
            QVERIFY(!Revealed(p));
        }
    }

    void spaceAndReturnGuessTheFocusedPlace_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << static_cast<int>(Qt::Key_Space);
        QTest::newRow("Return") << static_cast<int>(Qt::Key_Return);
        QTest::newRow("Enter") << static_cast<int>(Qt::Key_Enter);
    }
    void spaceAndReturnGuessTheFocusedPlace() {
        QFETCH(int, key);
        const auto confirm = static_cast<Qt::Key>(key);
        AwaitGuess(3, 2);
        Press(confirm);  // the ring was hidden: this only shows it
        QVERIFY(RingAt(1));
        QVERIFY(!Revealed(1));
        Press(Qt::Key_Right);
        Press(confirm);
        QVERIFY(Revealed(2));
        QVERIFY(!Revealed(1));
        QVERIFY(VisibleBox(*window_->form) != nullptr);
        QVERIFY(!RingShown());
        QVERIFY(FocusedPlace() == 0);
    }

    void f2StartsASeriesAsTheStartCommandWould() {
        QAction* start = window_->Action("mnuSTART");
        Press(Qt::Key_F2);
        QVERIFY(Core().Busy());
        QVERIFY(!start->isEnabled());
        QCOMPARE(Core().State().PlayNumber, 1);
        Press(Qt::Key_F2);  // dropped while the deal runs
        QCOMPARE(Core().State().PlayNumber, 1);
    }

    // The ring is a band on the green around the place: the place itself,
    // its frame and picture, and everything else stay as they were.
    void theRingDrawsOnTheGreenOutsideThePlace() {
        const porukamin::CardLooks looks(window_->form->devicePixelRatioF());
        for (int k = 1; k <= 3; ++k) {
            window_->Place(k)->SetPicture(looks.Picture(Stock::CardBack));
        }
        AwaitGuess(1, 1);
        QWidget& table = *window_->form->centralWidget();
        const QImage before = Grab(table);
        Press(Qt::Key_Right);
        Press(Qt::Key_Right);
        QVERIFY(RingAt(2));
        const QImage after = Grab(table);
        QCOMPARE(after.size(), before.size());

        const QRect ring = Device(Ring()->geometry(), after);
        const QRect inside = Device(Ring()->geometry().adjusted(2, 2, -2, -2), after);
        const QRect place = Device(window_->Place(2)->geometry(), after);
        QVERIFY(inside.contains(place));
        const QRgb yellow = porukamin::ToQColor(porukamin::layout::kRing).rgb();
        int band = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QPoint at(x, y);
                const bool in_band = ring.contains(at) && !inside.contains(at);
                if (in_band) {
                    ++band;
                    QCOMPARE(after.pixel(at), yellow);
                    QCOMPARE(before.pixel(at), QColor(0, 128, 0).rgb());  // it was green
                } else if (after.pixel(at) != before.pixel(at)) {
                    QFAIL(qPrintable(
                        QStringLiteral("pixel %1,%2 changed outside the ring").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(band > 0);
    }

    // Keys while nothing is awaited leave the window exactly as it was.
    void theIdleWindowShowsNoRing() {
        const QImage before = Grab(*window_->form);
        for (Qt::Key key : {Qt::Key_1, Qt::Key_Right, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return,
                            Qt::Key_Left, Qt::Key_3}) {
            Press(key);
        }
        QVERIFY(!RingShown());
        QCOMPARE(FocusedPlace(), 0);
        QVERIFY(!Core().Busy());
        QCOMPARE(Grab(*window_->form), before);
    }

    void aClickOnTheTableHidesTheRing() {
        AwaitGuess(1, 1);
        Press(Qt::Key_Right);
        QVERIFY(RingShown());
        QTest::mouseClick(window_->form->centralWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!RingShown());
        QVERIFY(!Core().Busy());
    }

    // The keyboard focus moves with the ring (Qt tells accessibility tools
    // of every focus move on platforms that have them); the places' state
    // says which one has it, and the places tell their key.
    void theFocusedPlaceIsReportedToAccessibility() {
        AwaitGuess(3, 1);
        QSignalSpy moves(qApp, &QApplication::focusChanged);
        Press(Qt::Key_Right);
        Press(Qt::Key_Right);
        QVERIFY(RingAt(2));
        QVERIFY(window_->Place(2)->hasFocus());
        QCOMPARE(moves.size(), 2);
        QCOMPARE(moves[0][1].value<QWidget*>(), window_->Place(1));
        QCOMPARE(moves[1][0].value<QWidget*>(), window_->Place(1));
        QCOMPARE(moves[1][1].value<QWidget*>(), window_->Place(2));
        QAccessibleInterface* second = QAccessible::queryAccessibleInterface(window_->Place(2));
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(window_->Place(1));
        QVERIFY(second != nullptr && first != nullptr);
        QVERIFY(second->state().focused);
        QVERIFY(second->state().focusable);
        QVERIFY(!first->state().focused);
        // The name still tells only what shows, never the card under a back.
        QCOMPARE(second->text(QAccessible::Name), window_->Place(2)->accessibleName());
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(window_->Place(k)->accessibleDescription(),
                     QStringLiteral("%1 を押すと選べます").arg(k));
        }
    }

    void altAndF10WalkTheMenuBar_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Alt") << static_cast<int>(Qt::Key_Alt);
        QTest::newRow("F10") << static_cast<int>(Qt::Key_F10);
    }
    void altAndF10WalkTheMenuBar() {
        QFETCH(int, key);
        const auto opener = static_cast<Qt::Key>(key);
        const QImage at_rest = Grab(Bar());
        Press(opener, opener == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
        QCOMPARE(Bar().activeAction(), window_->Action("mnuSTART"));
        QVERIFY(Bar().hasFocus());
        QVERIFY(Grab(Bar()) != at_rest);  // the first entry is marked
        Press(Qt::Key_Right);
        QCOMPARE(Bar().activeAction(), window_->Action("mnuEND"));
        Press(Qt::Key_Escape);
        QVERIFY(Bar().activeAction() == nullptr);
        QVERIFY(!Bar().hasFocus());
        QCOMPARE(Grab(Bar()), at_rest);

        Press(opener, opener == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
        Press(Qt::Key_Return);  // on ｹﾞｰﾑｽﾀｰﾄ
        QVERIFY(Core().Busy());
        QCOMPARE(Core().State().PlayNumber, 1);
    }

    // While the deal runs, F10 and Alt open nothing, now or later.
    void theMenuBarStaysShutToKeysDuringAChain() {
        Press(Qt::Key_F2);
        QVERIFY(Core().Busy());
        Press(Qt::Key_F10);
        Press(Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(Bar().activeAction() == nullptr);
        QTRY_VERIFY(VisibleBox(*window_->form) != nullptr);
        QVERIFY(Bar().activeAction() == nullptr);
        QVERIFY(!Bar().hasFocus());
    }

    // One real play at the fast speed: keys during the deal, with the
    // message open and during the shuffle change nothing; once the target
    // shows, the ring is up (the series was started by key) and the digit
    // of the target's place finds it at the first try.
    void aPlayByKeysCountsOnlyTheGuessAfterTheTarget() {
        Core().OnSettingsItem(porukamin::SettingsMenu::Speed, 2);
        CloseBox();
        QTRY_VERIFY(!Core().Busy());
        Press(Qt::Key_F2);
        QVERIFY(Core().Busy());
        PressStrayKeys();  // the deal
        QVERIFY(!QTest::currentTestFailed());
        QTRY_VERIFY(VisibleBox(*window_->form) != nullptr);
        PressStrayKeys();  // the memorise message
        QVERIFY(!QTest::currentTestFailed());
        CloseBox();
        QTRY_VERIFY(Core().State().SwapCount >= 1);
        PressStrayKeys();  // the shuffle
        QVERIFY(!QTest::currentTestFailed());
        QTRY_VERIFY_WITH_TIMEOUT(Core().State().Accepting == 1 && !Core().Busy(), 20000);
        QVERIFY(RingAt(1));

        int target_place = 0;
        for (int k = 1; k <= 3; ++k) {
            if (Core().State().Slot(k) == Core().State().TargetValue) {
                target_place = k;
            }
        }
        QVERIFY(target_place != 0);
        Press(static_cast<Qt::Key>(Qt::Key_0 + target_place));
        QVERIFY(Revealed(target_place));
        QCOMPARE(VisibleBox(*window_->form)->text(), QStringLiteral("スゴイ！一発・発見！"));
        CloseBox();
        QTRY_COMPARE(Core().State().Hits, 1);
        QVERIFY(!RingShown());
    }
};

QTEST_MAIN(KeyboardPlayTest)
#include "game_window_keys_test.moc"
