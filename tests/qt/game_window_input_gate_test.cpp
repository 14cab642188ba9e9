// While the game waits on a pause or a message, the player's input to the
// game window is dropped; the exit command, the close box and the message
// boxes keep working.

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "game/game.h"
#include "qt/qt_message.h"
#include "shared/midend.h"
#include "ui_fixture.h"

using ui_test::VisibleBox;
using ui_test::WindowUnderTest;

namespace {

// Counts the events of one type that reach a widget.
class Arrivals final : public QObject {
  public:
    // Installed as an event filter on the receiver itself. Qt runs filters on the application
    // object before those on the receiver, so an event stopped there is never counted here.
    explicit Arrivals(QEvent::Type type) : type_(type) {}
    int count = 0;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == type_) {
            ++count;
        }
        // False lets the event go on to the receiver, so counting does not change how the widget
        // behaves.
        return false;
    }

  private:
    QEvent::Type type_;
};

// The caller keeps ownership: QApplication::sendEvent does not delete what it is given, unlike
// postEvent. Any type without a case of its own is made as a left-button mouse event, so only
// mouse types may fall through to the default.
std::unique_ptr<QEvent> MakeInput(QEvent::Type type, QPoint at) {
    switch (type) {
        case QEvent::Wheel:
            // An angle delta of 120 is one notch of an ordinary mouse wheel.
            return std::make_unique<QWheelEvent>(QPointF(at), QPointF(at), QPoint(), QPoint(0, 120),
                                                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                                 false);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A key that means nothing to the game: the game's own keys go
            // to the midend, whose answers the keys test covers.
            return std::make_unique<QKeyEvent>(type, Qt::Key_A, Qt::NoModifier);
        default:
            // The button that caused the event is the left one each time, but the buttons still
            // held differ: after a release none is down, after a press or a double click the left
            // one is.
            return std::make_unique<QMouseEvent>(type, QPointF(at), QPointF(at), Qt::LeftButton,
                                                 type == QEvent::MouseButtonRelease
                                                     ? Qt::NoButton
                                                     : Qt::MouseButtons(Qt::LeftButton),
                                                 Qt::NoModifier);
    }
}

// Finds the point to click for a menu bar entry. An entry with a submenu goes by the menu's object
// name ("mnuHELP"), a plain command by the action's own ("mnuEND").
QPoint CentreOf(const QMenuBar& bar, const char* name) {
    for (QAction* entry : bar.actions()) {
        const QString entry_name =
            entry->menu() != nullptr ? entry->menu()->objectName() : entry->objectName();
        if (entry_name == QLatin1String(name)) {
            return bar.actionGeometry(entry).center();
        }
    }
    // No entry has the name. QTest::mouseClick takes a null point as the widget's centre, so the
    // names passed in must match exactly.
    return {};
}

}  // namespace

class FormInputGateTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<WindowUnderTest> window_;

    QMenuBar& Bar() const { return *window_->form->menuBar(); }
    bool Busy() const { return window_->Core().Busy(); }

    // A pause of the deal is running.
    bool StartDeal() const {
        // Triggers the action directly instead of clicking, so the start does not depend on mouse
        // input. The result is true only if the game is busy with no box open, which tells a pause
        // from a message.
        window_->Action("mnuSTART")->trigger();
        return Busy() && VisibleBox(*window_->form) == nullptr;
    }

  private slots:
    // QtTest runs init() and cleanup() around each test function and each data row, so every case
    // starts with a new, idle window.
    void init() {
        window_ = std::make_unique<WindowUnderTest>();
        QVERIFY(window_->ShowAndWait());
    }
    void cleanup() { window_.reset(); }

    void placeClickDuringAPauseIsDropped() {
        // The first click, made while idle, proves that the click and the spy work. Only then does
        // an unchanged count during the pause mean that the click was dropped.
        QSignalSpy clicks(window_->Place(1), &porukamin::PicturePlace::clicked);
        QTest::mouseClick(window_->Place(1), Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);  // idle: the click arrives

        QVERIFY(StartDeal());
        QTest::mouseClick(window_->Place(1), Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        // Not kept for later either: the deal goes on to its message.
        QTRY_VERIFY(VisibleBox(*window_->form) != nullptr);
        // Checked again once the message is up, as a click that was queued and not dropped would
        // have arrived by now.
        QCOMPARE(clicks.size(), 1);
    }

    void menuClickDuringAPauseIsDropped() {
        QMenu* help = window_->Menu("mnuHELP");
        QTest::mouseClick(&Bar(), Qt::LeftButton, {}, CentreOf(Bar(), "mnuHELP"));
        QTRY_VERIFY(help->isVisible());  // idle: the menu opens
        // The menu has to be gone before the deal starts: an open popup takes the mouse, and the
        // second click would not test the bar.
        help->hide();
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

        QVERIFY(StartDeal());
        QTest::mouseClick(&Bar(), Qt::LeftButton, {}, CentreOf(Bar(), "mnuHELP"));
        QVERIFY(!help->isVisible());
        // Waits until the deal has reached its message, then looks again, so a menu that opened
        // late would be caught too.
        QTRY_VERIFY(VisibleBox(*window_->form) != nullptr);
        QVERIFY(!help->isVisible());
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void exitClickDuringAPauseStillCloses() {
        QVERIFY(StartDeal());
        QTest::mouseClick(&Bar(), Qt::LeftButton, {}, CentreOf(Bar(), "mnuEND"));
        // No waiting here: the window must be hidden by the time the click returns.
        QVERIFY(!window_->form->isVisible());
        // At least once, as closing may stop the sound more than one time.
        QVERIFY(window_->cues->stops >= 1);
    }

    void exitClickWhileAMessageIsOpenStillCloses() {
        window_->Action("mnuASOBI")->trigger();
        // A QPointer turns null when its object is deleted, so the last check can tell that
        // closing the window also got rid of the box. A plain pointer would be left dangling.
        QPointer<QMessageBox> box = VisibleBox(*window_->form);
        QVERIFY(box);
        QTest::mouseClick(&Bar(), Qt::LeftButton, {}, CentreOf(Bar(), "mnuEND"));
        QVERIFY(!window_->form->isVisible());
        QTRY_VERIFY(box.isNull());
    }

    void messageBoxKeepsItsInput() {
        window_->Action("mnuASOBI")->trigger();
        QMessageBox* box = VisibleBox(*window_->form);
        QVERIFY(box);
        QVERIFY(Busy());
        ui_test::ClickOk(*box);  // a real click, through the gate
        // The answer ends the wait, and the click on a place below shows that the window takes
        // input again.
        QTRY_VERIFY(!Busy());
        QSignalSpy clicks(window_->Place(2), &porukamin::PicturePlace::clicked);
        QTest::mouseClick(window_->Place(2), Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
    }

    // Where a message is drawn inside the window (Wayland), its button takes
    // clicks and keys while the rest of the window waits.
    void messageDrawnInTheWindowKeepsItsInput_data() {
        QTest::addColumn<bool>("by_key");
        QTest::newRow("click") << false;
        QTest::newRow("Return") << true;
    }

    void messageDrawnInTheWindowKeepsItsInput() {
        QFETCH(bool, by_key);
        // The deal's pause is what makes the game busy here; the message is created by the test
        // itself and has its own callback.
        QVERIFY(StartDeal());
        int resumed = 0;
        // A local object, so it is destroyed at the end of the test, before cleanup() deletes the
        // window it was given.
        porukamin::QtMessage message(
            window_->form.get(), porukamin::KeptInSight{QRect(0, 0, 10, 10), {}, {}},
            QStringLiteral("ﾎﾟﾙｶﾐﾝ"), "text", [&] { ++resumed; }, porukamin::MessageKind::InWindow);
        // This kind of message is a frame named "message" inside the window, not a QMessageBox, so
        // VisibleBox is not the way to reach its button.
        auto* ok =
            window_->form->findChild<QFrame*>(QStringLiteral("message"))->findChild<QPushButton*>();
        QVERIFY(ok && ok->isVisible());
        QSignalSpy clicks(window_->Place(1), &porukamin::PicturePlace::clicked);
        QTest::mouseClick(window_->Place(1), Qt::LeftButton);
        // The place is in the same window as the message's button, so the gate has to tell them
        // apart by widget and not by window.
        QCOMPARE(clicks.size(), 0);
        if (by_key) {
            QTest::keyClick(ok, Qt::Key_Return);
        } else {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        // Exactly one: the button must resume the game once, whether clicked or pressed by key.
        QTRY_COMPARE(resumed, 1);
    }

    void inputKinds_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("type");
        const struct {
            QEvent::Type type;
            const char* name;
        } kinds[] = {{QEvent::MouseButtonPress, "press"},
                     {QEvent::MouseButtonRelease, "release"},
                     {QEvent::MouseButtonDblClick, "double click"},
                     {QEvent::Wheel, "wheel"},
                     {QEvent::KeyPress, "key press"},
                     {QEvent::KeyRelease, "key release"}};
        // Five targets times six kinds give 30 rows, named like "Pic1, wheel". The type travels as
        // an int, which needs no meta-type declaration, and is cast back in the test.
        for (const char* target : {"Pic1", "table", "menu bar", "menu", "message box"}) {
            for (const auto& kind : kinds) {
                const QByteArray row = QByteArray(target) + ", " + kind.name;
                QTest::newRow(row.constData())
                    << QString::fromLatin1(target) << static_cast<int>(kind.type);
            }
        }
    }

    // Game window targets get input when idle and none while busy; the
    // message box gets it while busy, but for the second press of a double
    // click in the first moments after it showed, which no player aimed at
    // it.
    void inputKinds() {
        QFETCH(QString, target);
        QFETCH(int, type);
        const auto kind = static_cast<QEvent::Type>(type);
        const bool box_target = target == QLatin1String("message box");
        QWidget* receiver = nullptr;
        QPoint at(5, 5);
        if (target == QLatin1String("Pic1")) {
            receiver = window_->Place(1);
        } else if (target == QLatin1String("table")) {
            receiver = window_->form->centralWidget();
        } else if (target == QLatin1String("menu bar")) {
            receiver = &Bar();
            at = QPoint(Bar().width() - 3, 3);  // right of the last entry
        } else if (target == QLatin1String("menu")) {
            // The menu need not be open: sendEvent hands the event straight to the receiver, with
            // no search for the widget under the pointer.
            receiver = window_->Menu("mnuHELP");
        }
        Arrivals arrivals(kind);
        // The message box does not exist yet while the game is idle, so only the window's own
        // targets get this first round. It proves that the event reaches them at all.
        if (!box_target) {
            receiver->installEventFilter(&arrivals);
            const std::unique_ptr<QEvent> idle_input = MakeInput(kind, at);
            QApplication::sendEvent(receiver, idle_input.get());
            QCOMPARE(arrivals.count, 1);
        }

        window_->Action("mnuASOBI")->trigger();
        QMessageBox* box = VisibleBox(*window_->form);
        QVERIFY(box);
        if (box_target) {
            receiver = box;
            // The filter can be installed only now that the box exists, so its count starts from
            // 0, while the other targets come here with 1.
            receiver->installEventFilter(&arrivals);
        }
        const int before = arrivals.count;
        // A new event for every sending, as handling one can change its accepted flag.
        const std::unique_ptr<QEvent> busy_input = MakeInput(kind, at);
        QApplication::sendEvent(receiver, busy_input.get());
        const bool too_soon = kind == QEvent::MouseButtonDblClick;
        // For a press on "Pic1" the count stays at 1, so the difference is 0; for a press on the
        // box it goes from 0 to 1. A double click on the box gives 0 at this point.
        QCOMPARE(arrivals.count - before, box_target && !too_soon ? 1 : 0);
        if (box_target && too_soon) {
            // The 50 ms on top keep the second try clear of the limit itself. The same double
            // click must then arrive, which shows that the box refuses it only for a time.
            QTest::qWait(porukamin::Midend::kSeenMs + 50);  // the box has been seen
            const std::unique_ptr<QEvent> seen_input = MakeInput(kind, at);
            QApplication::sendEvent(receiver, seen_input.get());
            QCOMPARE(arrivals.count - before, 1);
        }
        receiver->removeEventFilter(&arrivals);
    }
};

// Supplies main() with a QApplication, which the widgets and the events sent to them need.
QTEST_MAIN(FormInputGateTest)
#include "game_window_input_gate_test.moc"
