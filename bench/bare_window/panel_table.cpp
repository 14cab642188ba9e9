/*
 * Paints a fixed-size green table and, once ShowPanels has been called, the two panels on top. The
 * green comes from Qt's background fill, so paintEvent adds only the panels. The first paint that
 * includes them also reports the start-up steps.
 */
#include "bare_window/panel_table.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include "qt/startup_steps.h"

namespace bench {

PanelTable::PanelTable(QWidget* parent) : QWidget(parent) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kTableGreen);
    setPalette(colours);
    setAutoFillBackground(true);
    setFixedSize(kClientWidth, kClientHeight);
}

void PanelTable::ShowPanels() {
    panels_shown_ = true;
    update();
}

void PanelTable::paintEvent(QPaintEvent* /*event*/) {
    // Paints before ShowPanels return here, so they don't use up the one-time marks below.
    if (!panels_shown_) {
        return;
    }
    if (!painted_) {
        painted_ = true;
        // The same marks as the game's, told when the game tells its own.
        porukamin::MarkStartupStep("first-paint");
        // A zero timer fires from the event loop, after this paint has returned.
        QTimer::singleShot(0, this, [] { porukamin::MarkStartupStep("first-paint-done"); });
        QTimer::singleShot(150, this, [] { porukamin::TellStartupSteps(); });
    }
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlack);
    painter.drawRect(kBlackPanel);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kSalmon);
    painter.drawRoundedRect(kSalmonPanel, 12, 12);
}

}  // namespace bench
