#pragma once

// The client area of the bare window: the table green with the two panels
// that the start-up probe looks for (FIRST_FRAME_POINTS of tests/e2e's
// screen.py lie inside them), painted by one widget and nothing else. Sizes
// and colours are the game window's.

#include <QColor>
#include <QRect>
#include <QWidget>

namespace bench {

constexpr int kClientWidth = 417;
constexpr int kClientHeight = 266;

inline const QColor kTableGreen{0, 128, 0};
inline const QColor kSalmon{255, 128, 128};
inline const QColor kBlack{0, 0, 0};
constexpr QRect kSalmonPanel{8, 120, 177, 137};
constexpr QRect kBlackPanel{192, 128, 209, 121};

class PanelTable final : public QWidget {
  public:
    explicit PanelTable(QWidget* parent = nullptr);

    // Until this is called the table shows only its green.
    void ShowPanels();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool panels_shown_ = false;
    bool painted_ = false;
};

}  // namespace bench
