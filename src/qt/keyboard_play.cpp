/*
 * Puts the midend's rulings on playing by keys into effect on the Qt window. Refresh sets which of
 * the five places Tab reaches, then moves the ring, then the keyboard focus, asking the midend at
 * each step. The ring is a sibling of the places and takes its geometry from the one it surrounds.
 * The menu bar gets a style of its own, and ToggleMenuBar, which sends Alt events to the window,
 * works through that style's hint.
 */
#include "qt/keyboard_play.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>
#include <optional>

#include "qt/game_window_controls.h"
#include "qt/game_window_layout.h"
#include "qt/picture_place.h"
#include "shared/midend.h"
#include "shared/place_names.h"

namespace porukamin {

// ---- The focus ring ----------------------------------------------------

namespace {

constexpr int kRingGap = layout::kRingGap;
constexpr int kRingWidth = layout::kRingWidth;
const QColor kRingColour = ToQColor(layout::kRing);

// Fusion marks a menu bar entry only while its menu is open; an entry that
// the keyboard reached is marked the same way. The menu bar at rest and
// under the mouse looks as before.
class MenuBarKeyStyle final : public QProxyStyle {
  public:
    explicit MenuBarKeyStyle(const QString& base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        // QMenuBar answers a lone tap of Alt only where its style says yes here; ToggleMenuBar
        // relies on it.
        if (hint == SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // An entry under the mouse is selected too, so the focus tells the keyboard's mark from
        // the mouse's. The caller's option is const, hence the marked copy.
        if (element == CE_MenuBarItem && item != nullptr && widget != nullptr &&
            widget->hasFocus() && (item->state & State_Selected)) {
            QStyleOptionMenuItem marked(*item);
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

// A band around a table place, below it in the stacking order: only the
// band shows, the place covers the rest. Mouse events go through it.
class FocusRing final : public QWidget {
  public:
    explicit FocusRing(QWidget& table) : QWidget(&table) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // Place and ring must share a parent, as geometry() is in the parent's coordinates. With a gap
    // of 2 and a width of 3, say, a place at (100, 50) of 60 by 80 gives a ring at (95, 45) of 70
    // by 90.
    void Surround(const QWidget& place) {
        constexpr int kOut = kRingGap + kRingWidth;
        setGeometry(place.geometry().adjusted(-kOut, -kOut, kOut, kOut));
        lower();
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, kRingWidth, kRingColour);
        painter.fillRect(0, h - kRingWidth, w, kRingWidth, kRingColour);
        painter.fillRect(0, 0, kRingWidth, h, kRingColour);
        painter.fillRect(w - kRingWidth, 0, kRingWidth, h, kRingColour);
    }
};

// ---- KeyboardPlay ------------------------------------------------------

KeyboardPlay::KeyboardPlay(QWidget& window, QMenuBar& menu_bar, const GameWindowControls& controls,
                           Midend& midend)
    : window_(window),
      menu_bar_(menu_bar),
      controls_(controls),
      midend_(midend),
      ring_(new FocusRing(*controls.PlaceAt(Place::Table1)->parentWidget())) {
    // Made from a name, the proxy gets a base style of its own; given the application's style
    // object, it would take ownership of it. setStyle takes none, so the menu bar becomes the
    // parent that frees the proxy.
    auto* style = new MenuBarKeyStyle(QApplication::style()->name());
    style->setParent(&menu_bar_);
    menu_bar_.setStyle(style);

    // The window holds the focus whenever no place does, so that the menu
    // bar gives it back when the keyboard leaves it.
    window_.setFocus(Qt::OtherFocusReason);
    for (int k = 1; k <= 5; ++k) {
        PicturePlace* place = controls_.PlaceAt(TablePlace(k));
        place->setAccessibleDescription(QString::fromStdString(PlaceKeyHint(midend_.Texts(), k)));
    }
    Refresh();
}

KeyboardPlay::~KeyboardPlay() = default;

void KeyboardPlay::Refresh() {
    for (int k = 1; k <= 5; ++k) {
        controls_.PlaceAt(TablePlace(k))
            ->setFocusPolicy(midend_.Focusable(k) ? Qt::TabFocus : Qt::NoFocus);
    }
    const std::optional<int> ring = midend_.RingPlace();
    if (ring) {
        ring_->Surround(*controls_.PlaceAt(TablePlace(*ring)));
    }
    ring_->setVisible(ring.has_value());
    // focusWidget() also names the widget that would get the focus on activation, so the answer
    // holds while another window is active.
    const FocusMove move =
        midend_.FocusAfterRing(qobject_cast<PicturePlace*>(window_.focusWidget()) != nullptr);
    switch (move.to) {
        case FocusMove::To::Stay:
            break;
        case FocusMove::To::Place:
            controls_.PlaceAt(TablePlace(move.place))->setFocus(Qt::TabFocusReason);
            break;
        case FocusMove::To::Window:
            window_.setFocus(Qt::OtherFocusReason);
            break;
    }
}

// QMenuBar arms itself on the shortcut override and switches its keyboard mode on the release, so
// the order matters; a second tap switches it off again.
void KeyboardPlay::ToggleMenuBar() {
    QKeyEvent override_check(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&window_, &override_check);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&window_, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &release);
}

}  // namespace porukamin
