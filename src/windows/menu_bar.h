#pragma once

// The game window's menu bar: ｹﾞｰﾑｽﾀｰﾄ and 終了 as commands of the bar
// itself, the three settings menus and the help menu, in the order of Menu.
// Its items carry the numbers of control_ids.h.

#include <windows.h>

#include <optional>

#include "game/catalog.h"
#include "game/looks.h"
#include "shared/midend.h"

namespace porukamin::win {

// The bar as the program starts: every entry enabled, the first item of
// each settings menu marked, its captions in the catalog's language. No caption holds a '&', so no
// entry has an access key; none has a shortcut either.
HMENU BuildMenuBar(const Catalog& texts);

// The command of a menu item's number, if it is one.
std::optional<MenuCommand> CommandOf(int id);

// The bar of window.
void EnableMenu(HWND window, Menu menu, bool enabled);
void CheckItem(HWND window, SettingsMenu menu, int index, bool checked);

// Whether a point of the screen lies on the bar's 終了.
bool OnExitEntry(HWND window, POINT at);

}  // namespace porukamin::win
