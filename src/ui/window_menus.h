#pragma once

class QMenuBar;

namespace porukamin {

struct WindowControls;

// Fills the menu bar with the game's commands and submenus, in their order,
// and records them in controls. Nothing is connected here.
void BuildMenuBar(QMenuBar& bar, WindowControls& controls);

}  // namespace porukamin
