#include "qt/input_gate.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

#include "qt/game_keys.h"
#include "qt/qt_message.h"
#include "shared/midend.h"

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

bool IsMessage(const QWidget& widget) {
    return qobject_cast<const QMessageBox*>(widget.window()) != nullptr ||
           IsInWindowMessage(widget);
}

}  // namespace

InputGate::InputGate(QWidget& game_window, QMenuBar& menu_bar, QAction& exit_command,
                     Midend& midend, std::function<void()> toggle_menu_bar)
    : game_window_(game_window),
      menu_bar_(menu_bar),
      exit_command_(exit_command),
      midend_(midend),
      toggle_menu_bar_(std::move(toggle_menu_bar)) {
    qApp->installEventFilter(this);
}

InputGate::~InputGate() {
    qApp->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (!IsPlayerInput(event->type()) || !watched->isWidgetType()) {
        return false;
    }
    const auto& widget = static_cast<const QWidget&>(*watched);
    if (event->type() == QEvent::KeyPress) {
        if (const std::optional<bool> swallowed =
                OnGameKey(widget, static_cast<const QKeyEvent&>(*event))) {
            return *swallowed;
        }
    }
    if (!BelongsToGameWindow(widget) || IsExitClick(widget, *event)) {
        return false;
    }
    return !midend_.TakesInput();
}

std::optional<bool> InputGate::OnGameKey(const QWidget& widget, const QKeyEvent& key) {
    const std::optional<GameKey> game_key = GameKeyOf(key);
    const bool in_message = IsMessage(widget);
    if (!game_key || (!in_message && !BelongsToGameWindow(widget))) {
        return std::nullopt;
    }
    const KeyPress::Where where = in_message           ? KeyPress::Where::Message
                                  : WalksMenus(widget) ? KeyPress::Where::MenuBar
                                                       : KeyPress::Where::Table;
    const KeyPress press{*game_key, DigitOf(key), key.isAutoRepeat(), where};
    switch (midend_.Key(press)) {
        case Verdict::Pass:
            return false;
        case Verdict::Drop:
        case Verdict::Done:
            return true;
        case Verdict::OpenMenuBar:
            toggle_menu_bar_();
            return true;
        case Verdict::AnswerMessage:
            // As a press of its OK button, wherever the key landed: the box's
            // own handling could hand a key it ignores on to its parent,
            // which would be judged again.
            AnswerOpenMessage(game_window_);
            return true;
    }
    return true;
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
        const QWidget* opener = menu->parentWidget();
        return opener != nullptr && BelongsToGameWindow(*opener);
    }
    return false;
}

// The keyboard walks the menu bar or one of its menus.
bool InputGate::WalksMenus(const QWidget& widget) const {
    if (qobject_cast<const QMenu*>(widget.window()) != nullptr) {
        return true;
    }
    return menu_bar_.hasFocus() && menu_bar_.activeAction() != nullptr;
}

bool InputGate::IsExitClick(const QWidget& widget, const QEvent& event) const {
    if (&widget != &menu_bar_ || !IsMouseButtonEvent(event.type())) {
        return false;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    return menu_bar_.actionGeometry(&exit_command_).contains(mouse.position().toPoint());
}

}  // namespace porukamin
