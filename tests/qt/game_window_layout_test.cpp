/*
 * Checks how the game window is put together once shown: its frame, the position and stacking of
 * its controls, label styling and menus. Qt Test runs the private slots in declaration order,
 * initTestCase first, and they share one window, which the later slots only read. A slot with a
 * _data partner runs once per table row, and QFETCH takes the row's columns by name and type.
 * Controls and menus are looked up by object name, so a renamed object fails here even if it looks
 * the same.
 */
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "ui_fixture.h"

using ui_test::WindowUnderTest;

class FormLayoutTest : public QObject {
    Q_OBJECT

  private:
    // Built together with the test object, which QTEST_MAIN creates after the QApplication;
    // widgets cannot exist before that.
    WindowUnderTest window_;

  private slots:
    // A failure here makes Qt Test skip the other slots, so no geometry is read from a window that
    // was not shown and laid out.
    void initTestCase() { QVERIFY(window_.ShowAndWait()); }

    void windowFrame() {
        porukamin::GameWindow& form = *window_.form;
        QCOMPARE(form.windowTitle(), QStringLiteral("ﾎﾟﾙｶﾐﾝ"));
        QWidget* client = form.centralWidget();
        QCOMPARE(client->size(), QSize(417, 266));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a menu bar 22 high
        // at y 0 has its bottom at 21, and the client area starts at 22.
        QCOMPARE(client->geometry().top(), form.menuBar()->geometry().bottom() + 1);
        // The menu bar's height depends on font and style, so it is measured; only the client area
        // has a fixed size.
        QCOMPARE(form.size(), QSize(417, 266 + form.menuBar()->height()));
        // Equal minimum, maximum and current sizes mean the user cannot resize the window, which
        // fits the absent maximize button below.
        QCOMPARE(form.minimumSize(), form.size());
        QCOMPARE(form.maximumSize(), form.size());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QCOMPARE(client->palette().color(QPalette::Window), QColor(0, 128, 0));
        // A plain child widget paints its Window colour only with this flag on; without it the
        // palette could be right and the green still not appear.
        QVERIFY(client->autoFillBackground());
    }

    // Rectangles are x, y, width, height inside the central widget, so the menu bar does not shift
    // them. The top row advances by 80: 64 for a place and 16 for the gap, which puts Pic5 at 16 +
    // 4 * 80 = 336.
    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Pic1") << "Pic1" << QRect(16, 16, 64, 89);
        QTest::newRow("Pic2") << "Pic2" << QRect(96, 16, 64, 89);
        QTest::newRow("Pic3") << "Pic3" << QRect(176, 16, 64, 89);
        QTest::newRow("Pic4") << "Pic4" << QRect(256, 16, 64, 89);
        QTest::newRow("Pic5") << "Pic5" << QRect(336, 16, 64, 89);
        QTest::newRow("Pic0") << "Pic0" << QRect(64, 152, 64, 89);
        QTest::newRow("mes") << "mes" << QRect(24, 128, 153, 17);
        QTest::newRow("L01") << "L01" << QRect(208, 152, 81, 33);
        QTest::newRow("L02") << "L02" << QRect(208, 192, 89, 33);
        QTest::newRow("L1") << "L1" << QRect(304, 152, 89, 33);
        QTest::newRow("L2") << "L2" << QRect(304, 192, 89, 33);
        // The two panels frame the lower controls: Shape1 spans x 8 to 184 around mes and Pic0,
        // Shape2 spans x 192 to 400 around the four L labels. Moving one of those controls means
        // checking that it still lies within its panel.
        QTest::newRow("Shape1") << "Shape1" << QRect(8, 120, 177, 137);
        QTest::newRow("Shape2") << "Shape2" << QRect(192, 128, 209, 121);
    }

    void controlsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const QWidget* control = window_.form->findChild<QWidget*>(name);
        QVERIFY(control);
        // geometry() is relative to the parent, so the table's numbers hold only for direct
        // children of the central widget.
        QCOMPARE(control->parentWidget(), window_.form->centralWidget());
        QCOMPARE(control->geometry(), geometry);
    }

    void placesLeaveACardSizedInside() {
        // A frame 2 wide on each side takes 4 off the 64 by 89 place, leaving 60 by 85 at offset
        // (2, 2).
        for (int k = 0; k <= 5; ++k) {
            QCOMPARE(window_.Place(k)->contentsRect(), QRect(2, 2, 60, 85));
        }
    }

    // Panels at the bottom, then the labels, the places on top.
    void drawingOrder() {
        // Qt paints sibling widgets in the order of this list, so a higher index lies on top.
        const QObjectList stack = window_.form->centralWidget()->children();
        const auto level = [&](const char* name) { return stack.indexOf(window_.Control(name)); };
        // indexOf gives -1 for a control that is not in the list. With Shape2 at 0 or above and
        // each later layer strictly higher, the comparisons also prove that the other controls are
        // present.
        QVERIFY(level("Shape2") >= 0);
        QVERIFY(level("Shape2") < level("Shape1"));
        for (const char* label : {"L1", "L2", "L01", "L02", "mes"}) {
            QVERIFY2(level("Shape1") < level(label), label);
            for (const char* place : {"Pic0", "Pic1", "Pic2", "Pic3", "Pic4", "Pic5"}) {
                QVERIFY2(level(label) < level(place), place);
            }
        }
    }

    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("ground");  // invalid: transparent
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("alignment");
        // Combined alignment flags are kept as a plain int so that they fit the table's int
        // column; the label's own alignment is cast the same way before comparing.
        const int left = Qt::AlignLeft | Qt::AlignTop;
        const int centred = Qt::AlignHCenter | Qt::AlignTop;
        QTest::newRow("mes") << "mes" << QStringLiteral("これと同じカードは？")
                             << QColor(255, 255, 255) << QColor(255, 128, 128) << 12.0 << left;
        QTest::newRow("L01") << "L01" << QStringLiteral("正 解 数") << QColor(255, 255, 0)
                             << QColor() << 15.75 << centred;
        QTest::newRow("L02") << "L02" << QStringLiteral("ﾌﾟﾚｲ回数") << QColor(255, 255, 0)
                             << QColor() << 15.75 << centred;
        // The counters start blank. A null QString compares equal to an empty one, so this row
        // accepts either.
        QTest::newRow("L1") << "L1" << QString() << QColor(0, 255, 0) << QColor(0, 0, 0) << 18.0
                            << centred;
        QTest::newRow("L2") << "L2" << QString() << QColor(0, 255, 0) << QColor(0, 0, 0) << 18.0
                            << centred;
    }

    void labels() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QColor, text);
        QFETCH(QColor, ground);
        QFETCH(qreal, points);
        QFETCH(int, alignment);
        const auto* label = window_.form->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        // Plain text keeps Qt from guessing at markup in a caption.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->palette().color(QPalette::WindowText), text);
        // The ground colour serves twice: an invalid one demands that the label does not fill its
        // background, a valid one demands filling and then the exact colour.
        QCOMPARE(label->autoFillBackground(), ground.isValid());
        if (ground.isValid()) {
            QCOMPARE(label->palette().color(QPalette::Window), ground);
        }
        // The first of the labels' faces that is installed, and no other:
        // Debian's proportional IPA gothic here, which it draws with.
        QCOMPARE(label->font().families(), QStringList{QStringLiteral("IPAPGothic")});
        // font() holds what was requested, QFontInfo what the system matched. A missing face would
        // be replaced without an error, so this line needs the font installed on the machine
        // running the test.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("IPAPGothic"));
        QCOMPARE(label->font().pointSizeF(), points);
        QVERIFY(label->font().bold());
        QCOMPARE(static_cast<int>(label->alignment()), alignment);
    }

    void menuBarEntries() {
        const QList<QAction*> entries = window_.form->menuBar()->actions();
        const QStringList captions{"ｹﾞｰﾑｽﾀｰﾄ", "終了",     "ｶｰﾄﾞ絵柄",
                                   "ｶｰﾄﾞ枚数", "移動速度", "ヘルプ"};
        const QStringList names{"mnuSTART", "mnuEND", "mnuGARA", "mnuKAZU", "mnuSPEED", "mnuHELP"};
        // Compared first because the loop indexes captions and names by the number of entries.
        QCOMPARE(entries.size(), captions.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i]->text(), captions[i]);
            QVERIFY(entries[i]->isEnabled());
            QVERIFY(entries[i]->isVisible());
            // The first two act on a click, the others open their submenu.
            const QString name =
                i < 2 ? entries[i]->objectName() : entries[i]->menu()->objectName();
            QCOMPARE(name, names[i]);
            // Must hold both ways: entries 0 and 1 have no menu, entries 2 to 5 have one.
            QCOMPARE(entries[i]->menu() == nullptr, i < 2);
        }
        // All six in one line.
        const QMenuBar& bar = *window_.form->menuBar();
        // QMenuBar wraps entries that do not fit its width onto another row, which would give them
        // a different top.
        for (QAction* entry : entries) {
            QCOMPARE(bar.actionGeometry(entry).top(), bar.actionGeometry(entries[0]).top());
        }
    }

    // The checked column is the state at startup, with the first item of each group chosen. It
    // holds because no slot here triggers a menu item.
    void submenuItems_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<bool>>("checked");
        QTest::newRow("faces") << "mnuGARA" << QStringList{"mnuE0", "mnuE1"}
                               << QStringList{"数字", "ｲﾗｽﾄ"} << QList<bool>{true, false};
        QTest::newRow("cards") << "mnuKAZU" << QStringList{"mnuMAI0", "mnuMAI1", "mnuMAI2"}
                               << QStringList{"３枚", "４枚", "５枚"}
                               << QList<bool>{true, false, false};
        QTest::newRow("speed") << "mnuSPEED" << QStringList{"mnuSOKU0", "mnuSOKU1", "mnuSOKU2"}
                               << QStringList{"遅め", "普通", "早い"}
                               << QList<bool>{true, false, false};
    }

    void submenuItems() {
        QFETCH(QString, menu);
        QFETCH(QStringList, names);
        QFETCH(QStringList, captions);
        QFETCH(QList<bool>, checked);
        const QList<QAction*> items = window_.form->findChild<QMenu*>(menu)->actions();
        QCOMPARE(items.size(), names.size());
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->objectName(), names[i]);
            QCOMPARE(items[i]->text(), captions[i]);
            QVERIFY(items[i]->isCheckable());
            QCOMPARE(items[i]->isChecked(), checked[i]);
            QVERIFY(items[i]->isEnabled());
        }
    }

    void helpItems() {
        const QList<QAction*> items = window_.Menu("mnuHELP")->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->objectName(), QStringLiteral("mnuASOBI"));
        QCOMPARE(items[0]->text(), QStringLiteral("ｹﾞｰﾑ遊び方"));
        QCOMPARE(items[1]->objectName(), QStringLiteral("mnuVER"));
        QCOMPARE(items[1]->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        for (QAction* item : items) {
            QVERIFY(!item->isCheckable());
            QVERIFY(item->isEnabled());
        }
    }

    void noAccessKeysShortcutsOrSeparators() {
        QList<QAction*> all = window_.form->menuBar()->actions();
        // Walks a separate copy of the entries, since appending to a list while iterating over it
        // would invalidate the iterators.
        for (const QAction* entry : window_.form->menuBar()->actions()) {
            if (entry->menu() != nullptr) {
                all += entry->menu()->actions();
            }
        }
        // Six entries on the bar, then 2 faces, 3 card counts, 3 speeds and 2 help items: 16 in
        // all. A new menu item has to be added to this sum.
        QCOMPARE(all.size(), 6 + 2 + 3 + 3 + 2);
        for (const QAction* action : all) {
            // In Qt action text an ampersand marks the next character as the access key.
            QVERIFY2(!action->text().contains(QLatin1Char('&')), qPrintable(action->text()));
            QVERIFY(action->shortcuts().isEmpty());
            QVERIFY(!action->isSeparator());
        }
    }

    void placesHaveAccessibleNames() {
        for (int k = 0; k <= 5; ++k) {
            QVERIFY(!window_.Place(k)->accessibleName().isEmpty());
        }
        // Names must also differ, or assistive tools would announce two places alike.
        QVERIFY(window_.Place(1)->accessibleName() != window_.Place(2)->accessibleName());
    }
};

QTEST_MAIN(FormLayoutTest)
#include "game_window_layout_test.moc"
