// The outlines of the window's panels, read back from the table's pixels at
// the screen's scale: every edge shows, also where a logical pixel covers a
// fraction of device pixels.

#include "qt/panel_shape.h"

#include <QImage>
#include <QTest>
#include <cmath>

#include "shared/control_names.h"
#include "ui_fixture.h"

using ui_test::WindowUnderTest;

namespace {

const QColor kPaleGreen(192, 255, 192);

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// Whether the device pixels across a logical edge line, at the device
// coordinate along it, show the outline colour. across runs over the logical
// column (or row) of the edge; the device pixels it covers, and one either
// side, are looked at.
bool OutlineAcross(const QImage& shot, Qt::Orientation edge, int across, qreal along) {
    const qreal ratio = shot.devicePixelRatio();
    const int first = static_cast<int>(std::floor(across * ratio)) - 1;
    const int last = static_cast<int>(std::ceil((across + 1) * ratio));
    const int at = static_cast<int>(along * ratio);
    for (int device = first; device <= last; ++device) {
        const QPoint pixel = edge == Qt::Horizontal ? QPoint(at, device) : QPoint(device, at);
        if (shot.rect().contains(pixel) && Near(shot.pixelColor(pixel), kPaleGreen)) {
            return true;
        }
    }
    return false;
}

}  // namespace

class PanelShapeTest : public QObject {
    Q_OBJECT

  private slots:
    void counterPanelShowsEveryEdgeOfItsOutline_data() {
        QTest::addColumn<int>("edge");
        QTest::newRow("top") << 0;
        QTest::newRow("bottom") << 1;
        QTest::newRow("left") << 2;
        QTest::newRow("right") << 3;
    }

    void counterPanelShowsEveryEdgeOfItsOutline() {
        QFETCH(int, edge);
        WindowUnderTest window;
        QVERIFY(window.ShowAndWait());
        const auto* panel = window.Control(porukamin::names::kCounterPanel.data());
        QVERIFY(panel != nullptr);
        // The whole window, as it reaches the screen: the table lies below the
        // menu bar, at a fraction of a device pixel where the scale has one.
        const QImage table = window.form->grab().toImage();
        const QRect where(panel->mapTo(window.form.get(), QPoint(0, 0)), panel->size());
        const bool horizontal = edge < 2;
        const int across = edge == 0   ? where.top()
                           : edge == 1 ? where.bottom()
                           : edge == 2 ? where.left()
                                       : where.right();
        const int from = horizontal ? where.left() : where.top();
        const int length = horizontal ? where.width() : where.height();
        int missing = 0;
        for (int step = 1; step < 10; ++step) {
            const qreal along = from + length * step / 10.0;
            if (!OutlineAcross(table, horizontal ? Qt::Horizontal : Qt::Vertical, across, along)) {
                ++missing;
            }
        }
        QVERIFY2(missing == 0, qPrintable(QStringLiteral("%1 of 9 points of the edge at %2 show no "
                                                         "outline at device pixel ratio %3")
                                              .arg(missing)
                                              .arg(across)
                                              .arg(table.devicePixelRatio())));
    }
};

QTEST_MAIN(PanelShapeTest)
#include "panel_shape_test.moc"
