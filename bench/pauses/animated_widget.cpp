/*
 * Animates by counting its own paints: each timer tick requests an update, and paintEvent advances
 * the count and derives the shade and card positions from it.
 */
#include "pauses/animated_widget.h"

#include <QLinearGradient>
#include <QPainter>

namespace bench {

namespace {
constexpr int kFrameMs = 16;
constexpr int kCards = 5;
}  // namespace

AnimatedWidget::AnimatedWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(417, 266);
    connect(&ticker_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    ticker_.start(kFrameMs);
}

// Every frame moves a row of cards across a shaded table.
void AnimatedWidget::paintEvent(QPaintEvent* /*event*/) {
    ++frames_;
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0, 128, 0));
    shade.setColorAt(1, QColor(0, 64 + frames_ % 64, 0));
    painter.fillRect(rect(), shade);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int card = 0; card < kCards; ++card) {
        // Card 0 moves 3 pixels a frame, card 4 moves 15. At width 417, x wraps at 353, which
        // keeps a 64 pixel card inside the window.
        const int x = (frames_ * (card + 1) * 3 + card * 80) % (width() - 64);
        painter.setBrush(QColor(192, 192, 255));
        painter.drawRoundedRect(QRectF(x, 16 + card * 40, 64, 89), 6, 6);
    }
}

}  // namespace bench
