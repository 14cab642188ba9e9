#pragma once

class QMenuBar;

namespace porukamin {

struct GameWindowControls;

// Fills the menu bar with the game's commands and submenus, in their order,
// and records them in controls. Nothing is connected here.
void BuildMenuBar(QMenuBar& bar, GameWindowControls& controls);

}  // namespace porukamin
