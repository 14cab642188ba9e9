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

// Qt delivers the second press of a double click as a double click.
bool IsPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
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
    if (event->type() == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        last_release_ = std::make_pair(key.key(), quint64{key.timestamp()});
    }
    if (event->type() == QEvent::KeyPress) {
        const std::optional<bool> swallowed =
            OnGameKey(widget, static_cast<const QKeyEvent&>(*event));
        last_release_.reset();
        if (swallowed) {
            return *swallowed;
        }
    }
    const std::optional<WindowInput::Aim> aim = AimOf(widget, *event);
    if (!aim) {
        return false;
    }
    const WindowInput input{*aim, IsPress(event->type()),
                            event->type() == QEvent::MouseButtonDblClick ? 2 : 1};
    return midend_.Input(input) != Verdict::Pass;
}

std::optional<WindowInput::Aim> InputGate::AimOf(const QWidget& widget, const QEvent& event) const {
    using Aim = WindowInput::Aim;
    if (IsMessage(widget)) {
        return Aim::Message;
    }
    if (!BelongsToGameWindow(widget)) {
        return std::nullopt;
    }
    if (IsExitClick(widget, event)) {
        return Aim::ExitCommand;
    }
    if (&widget == &menu_bar_ || WalksMenus(widget)) {
        return Aim::MenuBar;
    }
    return Aim::Table;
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
    const KeyPress press{*game_key, DigitOf(key), IsRepeat(key), where};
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

// X11 repeats a held key as a release and a press at the same moment. Qt
// marks the pair as a repeat only when the press has already arrived as it
// handles the release; on a busy machine it may not have, and the press
// then reads as fresh. No hand lets a key up and presses it again within
// the same millisecond.
bool InputGate::IsRepeat(const QKeyEvent& key) const {
    return key.isAutoRepeat() ||
           (last_release_ && key.timestamp() != 0 && last_release_->first == key.key() &&
            last_release_->second == key.timestamp());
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
    // Both are in the menu bar's coordinates, since the bar itself receives the event.
    return menu_bar_.actionGeometry(&exit_command_).contains(mouse.position().toPoint());
}

}  // namespace porukamin
