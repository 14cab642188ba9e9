/*
 * Fills a menu bar with two plain commands and four submenus, and records the resulting actions in
 * WindowControls, where they can be reached by enum value. BuildMenuBar adds the entries in the
 * order they appear on the bar, and the helpers create and name them. Qt's parent links own
 * everything made here, so the recorded pointers are valid only while the bar lives.
 */
#include "ui/window_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <initializer_list>

#include "ui/window_controls.h"

namespace porukamin {

namespace {

// The captions hold no '&', so no item gets an access key; none gets a
// shortcut either.
QAction* AddCommand(QMenuBar& bar, const char* name, const QString& caption) {
    QAction* command = bar.addAction(caption);
    command->setObjectName(QString::fromLatin1(name));
    return command;
}

QMenu* AddSubmenu(QMenuBar& bar, const char* name, const QString& caption) {
    // bar.addMenu does not take ownership, so the bar is made the parent here and deletes the menu
    // with itself.
    auto* menu = new QMenu(caption, &bar);
    menu->setObjectName(QString::fromLatin1(name));
    bar.addMenu(menu);
    return menu;
}

// A settings group: every item can carry a check mark, but only the game
// moves the marks; the first item is marked at start.
void AddItemArray(QMenu& menu, const char* name, std::initializer_list<QString> captions,
                  std::array<QAction*, WindowControls::kMaxItems>& items) {
    // The index is both the suffix of the object name and the slot in items: the third caption
    // under mnuMAI becomes mnuMAI2 in items[2]. There must be no more than kMaxItems captions;
    // slots past the last one are left as they were.
    std::size_t index = 0;
    for (const QString& caption : captions) {
        QAction* item = menu.addAction(caption);
        item->setObjectName(QString::fromLatin1(name) + QString::number(index));
        item->setCheckable(true);
        item->setChecked(index == 0);
        items[index] = item;
        ++index;
    }
}

std::size_t At(Menu menu) {
    return static_cast<std::size_t>(menu);
}
std::size_t At(MenuArray array) {
    return static_cast<std::size_t>(array);
}

}  // namespace

void BuildMenuBar(QMenuBar& bar, WindowControls& controls) {
    controls.menus[At(Menu::mnuSTART)] = AddCommand(bar, "mnuSTART", QStringLiteral("ｹﾞｰﾑｽﾀｰﾄ"));
    controls.menus[At(Menu::mnuEND)] = AddCommand(bar, "mnuEND", QStringLiteral("終了"));

    QMenu* faces = AddSubmenu(bar, "mnuGARA", QStringLiteral("ｶｰﾄﾞ絵柄"));
    AddItemArray(*faces, "mnuE", {QStringLiteral("数字"), QStringLiteral("ｲﾗｽﾄ")},
                 controls.items[At(MenuArray::mnuE)]);
    // A submenu is recorded through its menuAction, so menus holds QAction pointers for commands
    // and submenus alike.
    controls.menus[At(Menu::mnuGARA)] = faces->menuAction();

    QMenu* cards = AddSubmenu(bar, "mnuKAZU", QStringLiteral("ｶｰﾄﾞ枚数"));
    AddItemArray(*cards, "mnuMAI",
                 {QStringLiteral("３枚"), QStringLiteral("４枚"), QStringLiteral("５枚")},
                 controls.items[At(MenuArray::mnuMAI)]);
    controls.menus[At(Menu::mnuKAZU)] = cards->menuAction();

    QMenu* speed = AddSubmenu(bar, "mnuSPEED", QStringLiteral("移動速度"));
    AddItemArray(*speed, "mnuSOKU",
                 {QStringLiteral("遅め"), QStringLiteral("普通"), QStringLiteral("早い")},
                 controls.items[At(MenuArray::mnuSOKU)]);
    controls.menus[At(Menu::mnuSPEED)] = speed->menuAction();

    QMenu* help = AddSubmenu(bar, "mnuHELP", QStringLiteral("ヘルプ"));
    controls.how_to_play = help->addAction(QStringLiteral("ｹﾞｰﾑ遊び方"));
    controls.how_to_play->setObjectName(QStringLiteral("mnuASOBI"));
    controls.version = help->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    controls.version->setObjectName(QStringLiteral("mnuVER"));
    controls.menus[At(Menu::mnuHELP)] = help->menuAction();
}

}  // namespace porukamin
