/*
 * Builds the bar from the catalog's captions and translates between the game's menu values and the
 * command numbers Windows reports. The items of a settings menu are numbered upwards from
 * ids::Of(menu, 0): AddPopup gives the numbers out, CheckItem finds items by them and CommandOf
 * turns them back into menu and index. Entries of the bar itself are reached by position, so the
 * appends in BuildMenuBar must keep the order of Menu.
 */
#include "windows/menu_bar.h"

#include <cstddef>

#include "shared/place_names.h"
#include "windows/control_ids.h"
#include "windows/wide_text.h"

namespace porukamin::win {

namespace {

// The value of menu indexes kMenus directly, so that table must follow the order of Menu too.
std::wstring Caption(const Catalog& texts, Menu menu) {
    return Wide(texts.Text(captions::kMenus[static_cast<std::size_t>(menu)]));
}

void AddPopup(HMENU bar, const Catalog& texts, Menu which, SettingsMenu items) {
    HMENU popup = CreatePopupMenu();
    for (int i = 0; i < ItemCount(items); ++i) {
        AppendMenuW(popup, MF_STRING | (i == 0 ? MF_CHECKED : MF_UNCHECKED),
                    static_cast<UINT_PTR>(ids::Of(items, i)),
                    Wide(texts.Text(captions::SettingsItem(items, i))).c_str());
    }
    // With MF_POPUP the number's place carries the popup's handle. The bar owns the popup from
    // here on and destroys it with itself.
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Caption(texts, which).c_str());
}

}  // namespace

HMENU BuildMenuBar(const Catalog& texts) {
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, ids::kNewGameCommand, Caption(texts, Menu::Start).c_str());
    AppendMenuW(bar, MF_STRING, ids::kQuitCommand, Caption(texts, Menu::Exit).c_str());
    AddPopup(bar, texts, Menu::FaceSet, SettingsMenu::Faces);
    AddPopup(bar, texts, Menu::CardCount, SettingsMenu::CardCount);
    AddPopup(bar, texts, Menu::Speed, SettingsMenu::Speed);
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, ids::kHowToPlay, Wide(texts.Text(captions::kHowToPlay)).c_str());
    AppendMenuW(help, MF_STRING, ids::kVersion, Wide(texts.Text(captions::kVersion)).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help),
                Caption(texts, Menu::Help).c_str());
    return bar;
}

std::optional<MenuCommand> CommandOf(int id) {
    using Kind = MenuCommand::Kind;
    switch (id) {
        case ids::kNewGameCommand:
            return MenuCommand{Kind::Start};
        case ids::kQuitCommand:
            return MenuCommand{Kind::Exit};
        case ids::kHowToPlay:
            return MenuCommand{Kind::HowToPlay};
        case ids::kVersion:
            return MenuCommand{Kind::Version};
        default:
            break;
    }
    // Were a menu's first number 200 and its count 3, id 202 would give index 2, while 199 (-1)
    // and 203 (3) would pass on to the next menu.
    for (const SettingsMenu menu : kSettingsMenus) {
        const int index = id - ids::Of(menu, 0);
        if (index >= 0 && index < ItemCount(menu)) {
            return MenuCommand::Item(menu, index);
        }
    }
    return std::nullopt;
}

// The bar's entries stand in the order of Menu.
void EnableMenu(HWND window, Menu menu, bool enabled) {
    EnableMenuItem(GetMenu(window), static_cast<UINT>(menu),
                   MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    // Changing an entry's state does not repaint the bar; this does.
    DrawMenuBar(window);
}

void CheckItem(HWND window, SettingsMenu menu, int index, bool checked) {
    // An index out of range could name another menu's item. Only the given item changes, so moving
    // a mark takes one call for the old item and one for the new.
    if (index < 0 || index >= ItemCount(menu)) {
        return;
    }
    CheckMenuItem(GetMenu(window), static_cast<UINT>(ids::Of(menu, index)),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool OnExitEntry(HWND window, POINT at) {
    RECT exit{};
    return GetMenuItemRect(window, GetMenu(window), static_cast<UINT>(Menu::Exit), &exit) &&
           PtInRect(&exit, at);
}

}  // namespace porukamin::win
