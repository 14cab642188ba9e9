#pragma once

class QWidget;

namespace porukamin {

struct GameWindowControls;

// Puts the panels, labels and places on the table (the client area), in
// drawing order from the bottom, and records the ones the game changes.
void BuildTable(QWidget& table, GameWindowControls& controls);

}  // namespace porukamin
