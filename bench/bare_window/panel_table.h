#pragma once

// The client area of the bare window: the table green with the two panels
// that the start-up probe looks for, painted by one widget and nothing else.

#include <QWidget>

namespace bench {

class PanelTable final : public QWidget {
  public:
    explicit PanelTable(QWidget* parent = nullptr);

    // Until this is called the table shows only its green.
    void ShowPanels();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool panels_shown_ = false;
};

}  // namespace bench
