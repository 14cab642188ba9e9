#include "bare_window/panel_table.h"

#include <QColor>
#include <QPainter>
#include <QPalette>

#include "first_frame_probe.h"

namespace bench {

namespace {

QColor ToColor(ProbeRgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QRect ToRect(PanelRect panel) {
    return QRect(panel.left, panel.top, panel.width, panel.height);
}

}  // namespace

PanelTable::PanelTable(QWidget* parent) : QWidget(parent) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToColor(kProbePoints[0].colour));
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
    painter.setBrush(ToColor(kProbePoints[2].colour));
    painter.drawRect(ToRect(kBlackPanel));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(ToColor(kProbePoints[1].colour));
    painter.drawRoundedRect(ToRect(kSalmonPanel), 12, 12);
}

}  // namespace bench
