#pragma once

// The reference window of the benchmarks: a plain Qt main window of the
// game's size, with a menu bar of the same six entries, the two panels of
// the game's table and the two Japanese captions of its counter panel, and
// nothing else: no game, no images, no other labels, no sound.

#include <QMainWindow>

namespace bench {

class PanelTable;

class BareWindow final : public QMainWindow {
  public:
    BareWindow();

    PanelTable& Table() { return *table_; }

  private:
    void BuildMenuBar();

    PanelTable* table_;
};

}  // namespace bench
