/*
 * Puts messages up over a small test window, dismisses or destroys them, and checks what is on the
 * screen and how often the callback given to the message has run. A QtMessage comes in two forms,
 * a separate QMessageBox by default and a frame inside the window with MessageKind::InWindow, and
 * both are held to the same contract: the callback runs once, from the event loop, and not after
 * the message is destroyed. The tests reach the widgets by searching the window's children. A
 * count is therefore compared with 0 straight after a click or key, and with 1 once the event loop
 * has run.
 */
#include "qt/qt_message.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

using porukamin::IsInWindowMessage;
using porukamin::MessageBoxText;
using porukamin::MessageKind;
using porukamin::PendingWait;
using porukamin::QtMessage;

namespace {

// A strip along the top of the test window, like the game's card row, and
// below it a target and a prompt at its left, as the game has them.
const QRect kCards(10, 10, 280, 60);
// QRect edges are inclusive: the cards end at y 69, the prompt covers y 80 to 91 and the target y
// 100 to 159. To the right of x 114 both the prompt and the target are cleared.
const QRect kTarget(40, 100, 40, 60);
const QRect kPrompt(15, 80, 100, 12);
// Filled by position, so the order cards, target, prompt matters.
const porukamin::KeptInSight kInSight{kCards, kTarget, kPrompt};
// The game's name, the title the window gives its boxes.
const QString kTitle = QStringLiteral("ﾎﾟﾙｶﾐﾝ");

// The object name is the one QMessageBox gives its own text label. It is internal to Qt, and
// findChild returns null if no label bears it.
QLabel* TextLabel(QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

// The panel must contain a QDialogButtonBox, as the search result is used without a null check.
QPushButton* OkOf(QWidget& panel) {
    return panel.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

}  // namespace

// QtTest runs the private slots as tests, once per row where a slot of the same name ending in
// _data supplies rows. init and cleanup are run around each of these runs.
class QtMessageTest : public QObject {
    Q_OBJECT

  private:
    // Owned from init to cleanup. Deleting it also deletes any box or panel that is still its
    // child.
    QWidget* window_ = nullptr;

    // The box on the screen; a closed one may wait for its deletion.
    QMessageBox* OpenBox() const {
        // Returns null when no box is visible, which the in-window test uses to show that no
        // separate box was opened.
        for (QMessageBox* box : window_->findChildren<QMessageBox*>()) {
            if (box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    }

    // The message drawn inside the window, while it is shown.
    QFrame* OpenPanel() const {
        // Searched by object name, because QLabel is itself a QFrame and the labels would be found
        // as well.
        for (QFrame* panel : window_->findChildren<QFrame*>(QStringLiteral("message"))) {
            if (panel->isVisible()) {
                return panel;
            }
        }
        return nullptr;
    }

    // The height the box's text needs for the given text.
    int TextHeight(const std::string& text) {
        // The message is destroyed on return and its box closes with it, so the next call's search
        // finds the new box.
        QtMessage message(window_, kInSight, kTitle, text, [] {});
        QMessageBox* box = OpenBox();
        return TextLabel(*box)->sizeHint().height();
    }

  private slots:
    void init() {
        window_ = new QWidget;
        window_->resize(300, 200);
        // 20 + 300 = 320 and 20 + 200 = 220, both within that screen.
        window_->move(20, 20);  // on the screen at scale 2 too: 400 x 300
        window_->show();
        // Positions and focus mean little before the window is exposed. If this check fails,
        // QtTest does not run the test itself.
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }

    void cleanup() {
        // By now the test function has returned, also after a failed check, so a message held in
        // its local variables is gone before the window is.
        delete window_;
        window_ = nullptr;
    }

    void boxLooksLikeTheGames() {
        QtMessage message(window_, kInSight, kTitle, "「数字」に変更しました。", [] {});
        QMessageBox* box = OpenBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("ﾎﾟﾙｶﾐﾝ"));
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().constFirst()), QMessageBox::Ok);
        // Some styles put icons on standard buttons, so the button has to be checked as well as
        // the box.
        QVERIFY(box->buttons().constFirst()->icon().isNull());
        // text() returns the same string in any format, so only this check shows that tags in a
        // text are not drawn as rich text.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("「数字」に変更しました。"));
        // Stands over the game window without blocking it (see QtMessage).
        QCOMPARE(box->parentWidget(), window_);
        // The window stays enabled, so keeping the keyboard in the box takes more than modality;
        // boxTakesTheKeyboardBackFromItsWindow covers that.
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowModality(), Qt::NonModal);
    }

    void boxIsADialogWithACloseButtonOnly() {
        QtMessage message(window_, kInSight, kTitle, "ハズレ！", [] {});
        const Qt::WindowFlags flags = OpenBox()->windowFlags();
        // The type is a value within a mask, not a single flag. A tool window has all the bits of
        // Qt::Dialog too, so the masked value is compared whole.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
        // testFlags above wants both hints set; here a single set bit, be it minimise, maximise or
        // help, is enough to fail.
        QVERIFY(!(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
    }

    void boxLeavesCardsTargetAndPromptInSightOnTheScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one short line") << QStringLiteral("ハズレ！");
        QTest::newRow("two lines") << QStringLiteral("１プレイ終了。\r\n次も頑張って！");
    }

    void boxLeavesCardsTargetAndPromptInSightOnTheScreen() {
        QFETCH(QString, text);
        QtMessage message(window_, kInSight, kTitle, text.toStdString(), [] {});
        QMessageBox* box = OpenBox();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        for (const QRect& part : {kCards, kTarget, kPrompt}) {
            // The box's frame is in screen coordinates, so the part is moved there from window
            // coordinates. A box that merely touches a part shares no pixel with it and passes.
            const QRect on_screen(window_->mapToGlobal(part.topLeft()), part.size());
            QVERIFY2(!box->frameGeometry().intersects(on_screen),
                     qPrintable(QStringLiteral("the box covers a part at %1,%2")
                                    .arg(part.left())
                                    .arg(part.top())));
        }
        // Keeping clear of the parts must not push the box, title bar included, off the usable
        // screen.
        QVERIFY(window_->screen()->availableGeometry().contains(box->frameGeometry()));
    }

    // Qt's own Wayland title bar centres the title across the window and
    // draws three buttons of 18 pixels, 5 apart, 8 from the right edge and 5
    // from the title, in a 14 pixel font, with a border of 3 on each side.
    void boxIsWideEnoughForQtsWaylandTitleBar_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ハズレ！") << QStringLiteral("ハズレ！");
        QTest::newRow("発見です。") << QStringLiteral("発見です。");
        QTest::newRow("１プレイ終了。") << QStringLiteral("１プレイ終了。\r\n次も頑張って！");
    }

    void boxIsWideEnoughForQtsWaylandTitleBar() {
        QFETCH(QString, text);
        QtMessage message(window_, kInSight, kTitle, text.toStdString(), [] {});
        QMessageBox* box = OpenBox();
        QFont font = box->font();
        font.setPixelSize(14);
        const int title = QFontMetrics(font).horizontalAdvance(box->windowTitle());
        // 54 + 10 + 8 + 5 = 77 on the right. The title is centred, so the same 77 must stay free
        // on its left, or it would run under the buttons. A title 60 wide needs 60 + 154 = 214,
        // borders included, so a box of at least 208.
        const int buttons_and_gaps = 3 * 18 + 2 * 5 + 8 + 5;
        const int border = 3;
        QVERIFY2(
            box->width() + 2 * border >= title + 2 * buttons_and_gaps,
            qPrintable(QStringLiteral("%1 wide for a title of %2").arg(box->width()).arg(title)));
    }

    // As a modal box would, the box takes the focus back from its window.
    void boxTakesTheKeyboardBackFromItsWindow() {
        int resumed = 0;
        QtMessage message(window_, kInSight, kTitle, "ハズレ！", [&] { ++resumed; });
        QMessageBox* box = OpenBox();
        QVERIFY(QTest::qWaitForWindowActive(box));
        window_->activateWindow();
        // Activation goes through the window system and arrives later, so the check is repeated
        // until it holds or times out.
        QTRY_COMPARE(QApplication::activeWindow(), box);

        // Activating the window must also restore a minimised box, or the wait would go on with no
        // message in view.
        box->showMinimized();
        QTRY_VERIFY(box->isMinimized());
        window_->activateWindow();
        QTRY_VERIFY(!box->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), box);

        // Sent to whatever has the focus, so the key closes the box only if the focus is inside
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(resumed, 1);
        window_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window_);
        // The comparison above passes at the first moment the window is active; the pause gives a
        // closed box time to take the focus back wrongly.
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), window_);
    }

    void lineBreaksBecomeNewlines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("two lines") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
        QTest::newRow("empty line") << QStringLiteral("a\r\n\r\nb") << QStringLiteral("a\n\nb");
        QTest::newRow("three breaks in a row")
            << QStringLiteral("a\r\n\r\n\r\nb") << QStringLiteral("a\n\n\nb");
        QTest::newRow("space line") << QStringLiteral("☆\r\n \r\nま") << QStringLiteral("☆\n \nま");
        QTest::newRow("markup stays text")
            << QStringLiteral("<b>x</b>") << QStringLiteral("<b>x</b>");
    }

    void lineBreaksBecomeNewlines() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // A pair of carriage return and line feed becomes one newline, and runs are not merged:
        // three pairs give three newlines. The conversion is checked alone first, then through the
        // box.
        QCOMPARE(MessageBoxText(text.toStdString()), shown);
        QtMessage message(window_, kInSight, kTitle, text.toStdString(), [] {});
        QCOMPARE(OpenBox()->text(), shown);
    }

    // Empty lines and a line of one space take the room of a text line.
    void everyLineTakesRoom() {
        const int one = TextHeight("ab");
        const int two = TextHeight("ab\r\ncd");
        const int line = two - one;
        QVERIFY(line > 0);
        QCOMPARE(TextHeight("ab\r\n\r\n\r\ncd"), one + 3 * line);
        QCOMPARE(TextHeight("ab\r\n \r\ncd"), one + 2 * line);
    }

    void closingTheBoxResumesOnceFromTheEventLoop_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("OK clicked") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }

    void closingTheBoxResumesOnceFromTheEventLoop() {
        QFETCH(int, way);
        int resumed = 0;
        QtMessage message(window_, kInSight, kTitle, "text", [&] { ++resumed; });
        // Becomes null when the box is deleted, which a plain pointer could not show.
        QPointer<QMessageBox> box = OpenBox();
        switch (way) {
            case 0:
                QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
                break;
            case 1:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            default:
                // A click on the title bar's close button ends in the same close event.
                box->close();
                break;
        }
        // The box has finished; the resume must wait for the event loop.
        QCOMPARE(resumed, 0);
        QTRY_COMPARE(resumed, 1);
        QTRY_VERIFY(box.isNull());
        // The wait for 1 ends as soon as it is reached, so a second call would show only after
        // this pause.
        QTest::qWait(50);
        QCOMPARE(resumed, 1);
    }

    void destroyedWhileOpenClosesTheBoxWithoutResuming() {
        int resumed = 0;
        auto message =
            std::make_unique<QtMessage>(window_, kInSight, kTitle, "text", [&] { ++resumed; });
        QPointer<QMessageBox> box = OpenBox();
        QVERIFY(box->isVisible());
        message.reset();
        // The box may be deleted at once or hidden with its deletion queued. The next check
        // requires that it does go.
        QVERIFY(box.isNull() || !box->isVisible());
        QTRY_VERIFY(box.isNull());
        QTest::qWait(50);
        QCOMPARE(resumed, 0);
    }

    void destroyedAfterOkBeforeTheResumeNeverResumes() {
        int resumed = 0;
        auto message =
            std::make_unique<QtMessage>(window_, kInSight, kTitle, "text", [&] { ++resumed; });
        QTest::mouseClick(OpenBox()->buttons().constFirst(), Qt::LeftButton);
        // The click has closed the box but its callback is still due, so the message is destroyed
        // in the gap between the two. The pause then gives a leftover callback the time to run.
        message.reset();
        QTest::qWait(50);
        QCOMPARE(resumed, 0);
    }

    // The game's awaiter is destroyed inside the resume, and the game may
    // open its next box from there.
    void resumeMayDestroyTheMessageAndOpenTheNext() {
        int resumed = 0;
        std::unique_ptr<PendingWait> message;
        // The second message is built before the assignment, so both exist for a moment. The
        // assignment then deletes the first while its callback is still running, so the first must
        // not touch its own members after that call.
        message = std::make_unique<QtMessage>(window_, kInSight, kTitle, "first", [&] {
            ++resumed;
            message = std::make_unique<QtMessage>(window_, kInSight, kTitle, "second",
                                                  [&] { ++resumed; });
        });
        QTest::mouseClick(OpenBox()->buttons().constFirst(), Qt::LeftButton);
        QTRY_COMPARE(resumed, 1);
        // Counts hidden boxes as well, so this waits until the first one is really deleted.
        QTRY_COMPARE(window_->findChildren<QMessageBox*>().size(), 1);
        QMessageBox* second = OpenBox();
        QVERIFY(second);
        QCOMPARE(second->text(), QStringLiteral("second"));
        QTest::mouseClick(second->buttons().constFirst(), Qt::LeftButton);
        QTRY_COMPARE(resumed, 2);
    }

    // ---- Drawn inside the window (Wayland) --------------------------------

    // Below the cards, beside the target and the prompt: the window is wide
    // enough for it there, as the game's is.
    void inWindowMessageHasTheBoxsTitleTextAndButtonBelowTheCards() {
        // Right of the prompt this leaves x 115 to 399, 285 pixels instead of 185, and below the
        // cards y 70 to 239. The size is set before the message is made, as the message is placed
        // within it.
        window_->resize(400, 240);
        QtMessage message(
            window_, kInSight, kTitle, "ゲームをスタートします。\r\nちゃんと記憶できましたか？",
            [] {}, MessageKind::InWindow);
        QVERIFY(OpenBox() == nullptr);
        QFrame* panel = OpenPanel();
        QVERIFY(panel);
        QVERIFY(!panel->isWindow());
        // Asked about the button and not the frame: a widget inside the message counts as part of
        // it, the window around it does not.
        QVERIFY(IsInWindowMessage(*OkOf(*panel)));
        QVERIFY(!IsInWindowMessage(*window_));
        QStringList texts;
        // The labels come in the order of the object tree, title before text, and a third label
        // would fail the comparison.
        for (const QLabel* label : panel->findChildren<QLabel*>()) {
            texts << label->text();
        }
        QCOMPARE(
            texts,
            QStringList({QStringLiteral("ﾎﾟﾙｶﾐﾝ"),
                         QStringLiteral("ゲームをスタートします。\nちゃんと記憶できましたか？")}));
        QCOMPARE(panel->findChildren<QPushButton*>().size(), 1);
        QVERIFY(OkOf(*panel)->icon().isNull());
        QVERIFY(window_->rect().contains(panel->geometry()));
        QVERIFY2(panel->geometry().top() > kCards.bottom(),
                 qPrintable(QStringLiteral("panel at %1").arg(panel->geometry().top())));
        QVERIFY(!panel->geometry().intersects(kTarget));
        QVERIFY(!panel->geometry().intersects(kPrompt));
    }

    // Too tall for the room below the cards, it stands as low as it can,
    // inside the window.
    void tallInWindowMessageStaysInsideTheWindow() {
        std::string text;
        for (int line = 0; line < 6; ++line) {
            text += "一行\r\n";
        }
        QtMessage message(
            window_, kInSight, kTitle, text, [] {}, MessageKind::InWindow);
        QFrame* panel = OpenPanel();
        QVERIFY(panel);
        // Makes sure the case is the intended one: 200 - 69 = 131, and a panel taller than that
        // cannot fit under the cards.
        QVERIFY(panel->height() > window_->height() - kCards.bottom());
        QVERIFY(window_->rect().contains(panel->geometry()));
        // Both bottoms are inclusive, so the panel's last row is the window's, y 199.
        QCOMPARE(panel->geometry().bottom(), window_->rect().bottom());
    }

    void inWindowMessageHasTheKeyboardAndGivesItBack_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void inWindowMessageHasTheKeyboardAndGivesItBack() {
        QFETCH(int, key);
        auto* before = new QPushButton(QStringLiteral("before"), window_);
        // A child added to a window already on screen stays hidden until shown, and a hidden
        // widget cannot take the focus.
        before->show();
        window_->activateWindow();
        // QApplication::focusWidget reports a widget of the active window, so the window must be
        // active before the focus is set and compared.
        QVERIFY(QTest::qWaitForWindowActive(window_));
        before->setFocus();
        int resumed = 0;
        QtMessage message(
            window_, kInSight, kTitle, "ハズレ！", [&] { ++resumed; }, MessageKind::InWindow);
        QPointer<QFrame> panel = OpenPanel();
        QCOMPARE(QApplication::focusWidget(), OkOf(*panel));
        // A key the message does not take leaves it open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        // Lets a close that was queued by mistake take effect before the panel is checked.
        QTest::qWait(20);
        QVERIFY(panel->isVisible());
        QCOMPARE(resumed, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(panel.isNull() || !panel->isVisible());
        // The focus is back before the event loop runs, so the callback already finds it where it
        // was.
        QCOMPARE(QApplication::focusWidget(), before);
        // Resumed from the event loop, once.
        QCOMPARE(resumed, 0);
        QTRY_COMPARE(resumed, 1);
        QTRY_VERIFY(panel.isNull());
        QTest::qWait(50);
        QCOMPARE(resumed, 1);
    }

    void inWindowMessageDestroyedWhileOpenGoesWithoutResuming() {
        int resumed = 0;
        auto message = std::make_unique<QtMessage>(
            window_, kInSight, kTitle, "text", [&] { ++resumed; }, MessageKind::InWindow);
        QPointer<QFrame> panel = OpenPanel();
        QVERIFY(panel);
        message.reset();
        // As with the box, hidden at once is enough here, and the deletion may follow from the
        // event loop.
        QVERIFY(panel.isNull() || !panel->isVisible());
        QTRY_VERIFY(panel.isNull());
        QTest::qWait(50);
        QCOMPARE(resumed, 0);
    }

    void inWindowResumeMayOpenTheNext() {
        int resumed = 0;
        std::unique_ptr<PendingWait> message;
        message = std::make_unique<QtMessage>(
            window_, kInSight, kTitle, "first",
            [&] {
                ++resumed;
                // Replaces the message from inside its own callback, as with the box, but the
                // second panel has the same object name as the first.
                message = std::make_unique<QtMessage>(
                    window_, kInSight, kTitle, "second", [&] { ++resumed; }, MessageKind::InWindow);
            },
            MessageKind::InWindow);
        QTest::mouseClick(OkOf(*OpenPanel()), Qt::LeftButton);
        QTRY_COMPARE(resumed, 1);
        // The search by name finds hidden panels too, so the old one must be deleted before the
        // count is 1.
        QTRY_COMPARE(window_->findChildren<QFrame*>(QStringLiteral("message")).size(), 1);
        QFrame* second = OpenPanel();
        QVERIFY(second);
        // The title is a label as well, so the text label is picked by its object name.
        QCOMPARE(second->findChild<QLabel*>(QStringLiteral("messageText"))->text(),
                 QStringLiteral("second"));
        QTest::mouseClick(OkOf(*second), Qt::LeftButton);
        QTRY_COMPARE(resumed, 2);
    }
};

// Supplies the main function that creates the application and runs the slots. The class has
// Q_OBJECT in a source file, so the generated meta-object code is included after it; without that
// the program does not link.
QTEST_MAIN(QtMessageTest)
#include "qt_message_test.moc"
