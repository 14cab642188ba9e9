#include "qt/panel_shape.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "shared/layout.h"

namespace porukamin {

namespace {

constexpr qreal kCornerShare = layout::kPanelCornerShare;

}  // namespace

PanelShape::PanelShape(PanelCorners corners, const QColor& fill, const QColor& outline,
                       QWidget* parent)
    : QWidget(parent), corners_(corners), fill_(fill), outline_(outline) {}

void PanelShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (corners_ == PanelCorners::Square) {
        // The outline as the band between two filled rectangles: a stroked
        // line along the very edge falls between device pixels at some
        // fractional scales and vanishes there.
        painter.fillRect(rect(), outline_);
        painter.fillRect(rect().adjusted(1, 1, -1, -1), fill_);
        return;
    }
    QPen pen(outline_);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(fill_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(inner.width(), inner.height()) * kCornerShare;
    painter.drawRoundedRect(inner, radius, radius);
}

}  // namespace porukamin
