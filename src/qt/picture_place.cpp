/*
 * Draws a card picture inside a sunken edge and turns mouse events into clicked signals. The press
 * and double-click handlers note the button and the count; the release handler uses both to decide
 * whether to emit and with what.
 */
#include "qt/picture_place.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "qt/game_window_layout.h"

namespace porukamin {

namespace {

constexpr int kEdge = 2;

}  // namespace

PicturePlace::PicturePlace(const QColor& background, QWidget* parent) : QWidget(parent) {
    // The margins match the edge's width, so contentsRect() is just the area the edge leaves free.
    setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);
}

void PicturePlace::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PicturePlace::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        painter.save();
        // The clip keeps a larger picture off the edge; restore() lifts it before the edge is
        // drawn.
        painter.setClipRect(contentsRect());
        painter.drawPixmap(contentsRect().topLeft(), picture_);
        painter.restore();
    }
    DrawSunkenEdge(painter);
}

// The classic two-tone sunken edge, drawn as filled bands so that it stays
// two logical pixels wide at any density.
void PicturePlace::DrawSunkenEdge(QPainter& painter) const {
    const QPalette& colours = palette();
    const int w = width();
    const int h = height();
    for (int line = 0; line < kEdge; ++line) {
        const bool outer = line == 0;
        const QColor upper_left =
            outer ? colours.color(QPalette::Dark) : colours.color(QPalette::Shadow);
        const QColor lower_right =
            outer ? colours.color(QPalette::Light) : colours.color(QPalette::Midlight);
        const int inset = line;
        const int length_x = w - 2 * inset;
        const int length_y = h - 2 * inset;
        // The upper and left bands stop one pixel short, leaving the shared corners to the lower
        // right tone. In a place of 50 by 60, the inner line's top band covers x 1 to 47, and the
        // right band takes x 48.
        painter.fillRect(inset, inset, length_x - 1, 1, upper_left);
        painter.fillRect(inset, inset, 1, length_y - 1, upper_left);
        painter.fillRect(inset, h - 1 - inset, length_x, 1, lower_right);
        painter.fillRect(w - 1 - inset, inset, 1, length_y, lower_right);
    }
}

void PicturePlace::mousePressEvent(QMouseEvent* event) {
    // Another button pressed while the left is held clears the flag, so that click is lost.
    pressed_ = event->button() == Qt::LeftButton;
    count_ = 1;
    event->accept();
}

void PicturePlace::mouseReleaseEvent(QMouseEvent* event) {
    const bool was_pressed = pressed_;
    pressed_ = false;
    event->accept();
    if (was_pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        emit clicked(count_);
    }
}

// Qt delivers the second press of a double click as a double click.
void PicturePlace::mouseDoubleClickEvent(QMouseEvent* event) {
    // This event replaces the second press, so it must set the flag itself or the release would
    // emit nothing.
    pressed_ = event->button() == Qt::LeftButton;
    count_ = 2;
    event->accept();
}

}  // namespace porukamin
