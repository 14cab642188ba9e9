/*
 * Filters the events of the whole application and drops the player's input to the game window
 * while busy() holds. An event is tested in turn for being input to a widget, for a widget of the
 * game window and for a click on the exit command. Only what is left after that asks busy(), whose
 * answer decides.
 */
#include "qt/input_gate.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

#include "qt/qt_message.h"

namespace porukamin {

namespace {

bool IsMouseButtonEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

bool IsPlayerInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace

InputGate::InputGate(QWidget& game_window, QMenuBar& menu_bar, QAction& exit_command,
                     std::function<bool()> busy)
    : game_window_(game_window),
      menu_bar_(menu_bar),
      exit_command_(exit_command),
      busy_(std::move(busy)) {
    // On the application object the filter also sees events for popup menus, and sees them before
    // filters on single widgets, such as those of KeyboardPlay.
    qApp->installEventFilter(this);
}

InputGate::~InputGate() {
    qApp->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    // Input that reaches a QWindow first passes here and is judged when it comes to a widget.
    if (!IsPlayerInput(event->type()) || !watched->isWidgetType()) {
        return false;
    }
    const auto& widget = static_cast<const QWidget&>(*watched);
    if (!BelongsToGameWindow(widget) || IsExitClick(widget, *event)) {
        return false;
    }
    return busy_();
}

bool InputGate::BelongsToGameWindow(const QWidget& widget) const {
    const QWidget* top = widget.window();
    if (top == &game_window_) {
        // A message drawn inside the window is a box of its own.
        return !IsInWindowMessage(widget);
    }
    // A menu pops up as a window of its own; it belongs to the window whose
    // menu bar opened it.
    if (const auto* menu = qobject_cast<const QMenu*>(top)) {
        // A menu of the bar leads to the bar, whose window is the game window; a menu without a
        // parent belongs nowhere.
        const QWidget* opener = menu->parentWidget();
        return opener != nullptr && BelongsToGameWindow(*opener);
    }
    return false;
}

bool InputGate::IsExitClick(const QWidget& widget, const QEvent& event) const {
    if (&widget != &menu_bar_ || !IsMouseButtonEvent(event.type())) {
        return false;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    // Both are in the menu bar's coordinates, since the bar itself receives the event.
    return menu_bar_.actionGeometry(&exit_command_).contains(mouse.position().toPoint());
}

}  // namespace porukamin
