#pragma once

// The flat panels of the window, drawn behind the labels and places.

#include <QColor>
#include <QWidget>

namespace porukamin {

enum class PanelCorners { Square, Rounded };

// A filled rectangle with a one-pixel outline. It takes no input: clicks
// fall through to the window.
class PanelShape final : public QWidget {
  public:
    PanelShape(PanelCorners corners, const QColor& fill, const QColor& outline, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PanelCorners corners_;
    QColor fill_;
    QColor outline_;
};

}  // namespace porukamin
