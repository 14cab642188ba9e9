/*
 * Fills the bar from left to right in one pass: plain commands go straight on it, settings groups
 * and help become submenus. Captions are looked up in the catalog once, here, while object names
 * are taken without it and so stay the same in any language. Pointers to the actions are left in
 * the controls struct, through which the window connects them and the frontend enables and checks
 * them; Qt's parents own them, the struct only borrows.
 */
#include "qt/game_window_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <string_view>

#include "qt/game_window_controls.h"
#include "shared/control_names.h"
#include "shared/place_names.h"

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
    // QMenuBar::addMenu does not take ownership, so the bar is made the parent and deletes the
    // menu with itself.
    auto* menu = new QMenu(caption, &bar);
    menu->setObjectName(QString::fromUtf8(names::Of(which)));
    bar.addMenu(menu);
    // The submenu's own action is recorded, so SetMenuEnabled treats commands and submenus alike.
    controls.menus[static_cast<std::size_t>(which)] = menu->menuAction();
    return menu;
}

// A settings group: every item can carry a check mark, but only the game
// moves the marks; the first item is marked at start.
void AddSettingsItems(QMenu& menu, SettingsMenu which, const QStringList& captions,
                      GameWindowControls& controls) {
    // At most kMaxItems captions fit, as the index below is not checked.
    auto& items = controls.items[static_cast<std::size_t>(which)];
    std::size_t index = 0;
    for (const QString& caption : captions) {
        QAction* item = menu.addAction(caption);
        // The index counts from 0: the third item's name ends in 2.
        item->setObjectName(QString::fromUtf8(names::Of(which)) + QString::number(index));
        item->setCheckable(true);
        // setChecked emits no triggered signal, so this mark sends no command.
        item->setChecked(index == 0);
        items[index] = item;
        ++index;
    }
}

}  // namespace

void BuildMenuBar(QMenuBar& bar, const Catalog& catalog, GameWindowControls& controls) {
    const auto text = [&catalog](std::string_view source) {
        return QString::fromStdString(catalog.Text(source));
    };
    const auto caption = [&text](Menu menu) {
        return text(captions::kMenus[static_cast<std::size_t>(menu)]);
    };
    // ItemCount also bounds ItemAt, so each index it accepts gets an action.
    const auto items = [&text](SettingsMenu menu) {
        QStringList list;
        for (int i = 0; i < ItemCount(menu); ++i) {
            list << text(captions::SettingsItem(menu, i));
        }
        return list;
    };
    AddCommand(bar, Menu::Start, caption(Menu::Start), controls);
    AddCommand(bar, Menu::Exit, caption(Menu::Exit), controls);

    QMenu* faces = AddSubmenu(bar, Menu::FaceSet, caption(Menu::FaceSet), controls);
    AddSettingsItems(*faces, SettingsMenu::Faces, items(SettingsMenu::Faces), controls);

    QMenu* cards = AddSubmenu(bar, Menu::CardCount, caption(Menu::CardCount), controls);
    AddSettingsItems(*cards, SettingsMenu::CardCount, items(SettingsMenu::CardCount), controls);

    QMenu* speed = AddSubmenu(bar, Menu::Speed, caption(Menu::Speed), controls);
    AddSettingsItems(*speed, SettingsMenu::Speed, items(SettingsMenu::Speed), controls);

    QMenu* help = AddSubmenu(bar, Menu::Help, caption(Menu::Help), controls);
    controls.how_to_play = help->addAction(text(captions::kHowToPlay));
    controls.how_to_play->setObjectName(QString::fromUtf8(names::kHowToPlay));
    controls.version = help->addAction(text(captions::kVersion));
    controls.version->setObjectName(QString::fromUtf8(names::kVersion));
}

}  // namespace porukamin
