#pragma once

class QWidget;

namespace porukamin {

class Catalog;
struct GameWindowControls;

// Puts the panels, labels and places on the table (the client area), in
// drawing order from the bottom, and records the ones the game changes.
void BuildTable(QWidget& table, const Catalog& catalog, GameWindowControls& controls);

}  // namespace porukamin
