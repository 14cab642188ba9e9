#pragma once

// One place of the window that shows a card picture: a table place or the
// target place.

#include <QPixmap>
#include <QWidget>

class QColor;
class QPainter;

namespace porukamin {

// A sunken frame around a card-sized inner area. The picture is drawn
// unscaled at the inner top left; with no picture the place's own background
// shows. A click is a left press followed by a release inside the place;
// it tells its count (2 for the second click of a double click), and the
// midend decides whether it counts.
class PicturePlace final : public QWidget {
    Q_OBJECT

  public:
    PicturePlace(const QColor& background, QWidget* parent);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

  signals:
    void clicked(int count);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void DrawSunkenEdge(QPainter& painter) const;

    QPixmap picture_;
    bool pressed_ = false;
    int count_ = 1;  // of the press that is down
};

}  // namespace porukamin
