#include "bare_window/panel_table.h"

#include <QColor>
#include <QPainter>
#include <QPalette>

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
    if (!panels_shown_) {
        return;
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
