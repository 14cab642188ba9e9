#include "qt/game_window_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <initializer_list>

#include "qt/game_window_controls.h"
#include "shared/control_names.h"

namespace porukamin {

namespace {

// The captions hold no '&', so no item gets an access key; none gets a
// shortcut either.
void AddCommand(QMenuBar& bar, Menu which, const QString& caption, GameWindowControls& controls) {
    QAction* command = bar.addAction(caption);
    command->setObjectName(QString::fromUtf8(names::Of(which)));
    controls.menus[static_cast<std::size_t>(which)] = command;
}

QMenu* AddSubmenu(QMenuBar& bar, Menu which, const QString& caption, GameWindowControls& controls) {
    auto* menu = new QMenu(caption, &bar);
    menu->setObjectName(QString::fromUtf8(names::Of(which)));
    bar.addMenu(menu);
    controls.menus[static_cast<std::size_t>(which)] = menu->menuAction();
    return menu;
}

// A settings group: every item can carry a check mark, but only the game
// moves the marks; the first item is marked at start.
void AddSettingsItems(QMenu& menu, SettingsMenu which, std::initializer_list<QString> captions,
                      GameWindowControls& controls) {
    auto& items = controls.items[static_cast<std::size_t>(which)];
    std::size_t index = 0;
    for (const QString& caption : captions) {
        QAction* item = menu.addAction(caption);
        item->setObjectName(QString::fromUtf8(names::Of(which)) + QString::number(index));
        item->setCheckable(true);
        item->setChecked(index == 0);
        items[index] = item;
        ++index;
    }
}

}  // namespace

void BuildMenuBar(QMenuBar& bar, GameWindowControls& controls) {
    AddCommand(bar, Menu::Start, QStringLiteral("ｹﾞｰﾑｽﾀｰﾄ"), controls);
    AddCommand(bar, Menu::Exit, QStringLiteral("終了"), controls);

    QMenu* faces = AddSubmenu(bar, Menu::FaceSet, QStringLiteral("ｶｰﾄﾞ絵柄"), controls);
    AddSettingsItems(*faces, SettingsMenu::Faces, {QStringLiteral("数字"), QStringLiteral("ｲﾗｽﾄ")},
                     controls);

    QMenu* cards = AddSubmenu(bar, Menu::CardCount, QStringLiteral("ｶｰﾄﾞ枚数"), controls);
    AddSettingsItems(*cards, SettingsMenu::CardCount,
                     {QStringLiteral("３枚"), QStringLiteral("４枚"), QStringLiteral("５枚")},
                     controls);

    QMenu* speed = AddSubmenu(bar, Menu::Speed, QStringLiteral("移動速度"), controls);
    AddSettingsItems(*speed, SettingsMenu::Speed,
                     {QStringLiteral("遅め"), QStringLiteral("普通"), QStringLiteral("早い")},
                     controls);

    QMenu* help = AddSubmenu(bar, Menu::Help, QStringLiteral("ヘルプ"), controls);
    controls.how_to_play = help->addAction(QStringLiteral("ｹﾞｰﾑ遊び方"));
    controls.how_to_play->setObjectName(QString::fromUtf8(names::kHowToPlay));
    controls.version = help->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    controls.version->setObjectName(QString::fromUtf8(names::kVersion));
}

}  // namespace porukamin
