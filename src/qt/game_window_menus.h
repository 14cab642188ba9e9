#pragma once

class QMenuBar;

namespace porukamin {

class Catalog;
struct GameWindowControls;

// Fills the menu bar with the game's commands and submenus, in their order,
// and records them in controls. Nothing is connected here.
void BuildMenuBar(QMenuBar& bar, const Catalog& catalog, GameWindowControls& controls);

}  // namespace porukamin
