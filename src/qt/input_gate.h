#pragma once

// Hands the player's input on the game window to the midend's judgement.

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

#include "shared/midend.h"

class QAction;
class QKeyEvent;
class QMenuBar;
class QWidget;

namespace porukamin {

// An application event filter.
//
// Every key of the game (see GameKeyOf) that reaches the game window, its
// menus or a message goes to the midend, and the gate does what it answers:
// lets the key through to the platform (a menu walk, a message's own
// answer), swallows it, or opens the menu bar.
//
// Every other mouse button, wheel, key and context-menu event aimed at the
// game window, its menu bar, its menus or a message goes to the midend too,
// with what it is aimed at, and is dropped when it answers so: the game's
// chains run on the event loop, and a click let through during a pause
// would start a command in the middle of a play, or be answered later as if
// the player had just made it. Dropped events are gone, never queued. The
// window's close box stays open (a close event is no input).
class InputGate final : public QObject {
  public:
    InputGate(QWidget& game_window, QMenuBar& menu_bar, QAction& exit_command, Midend& midend,
              std::function<void()> toggle_menu_bar);
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether the key is swallowed, or nothing when it is no key of the game.
    std::optional<bool> OnGameKey(const QWidget& widget, const QKeyEvent& key);
    bool IsRepeat(const QKeyEvent& key) const;
    bool BelongsToGameWindow(const QWidget& widget) const;
    bool WalksMenus(const QWidget& widget) const;
    bool IsExitClick(const QWidget& widget, const QEvent& event) const;
    // What the input is aimed at, or nothing when it is none of the game's.
    std::optional<WindowInput::Aim> AimOf(const QWidget& widget, const QEvent& event) const;

    QWidget& game_window_;
    QMenuBar& menu_bar_;
    QAction& exit_command_;
    Midend& midend_;
    std::function<void()> toggle_menu_bar_;
    // The last key event, if it was a release: the key and its time.
    std::optional<std::pair<int, quint64>> last_release_;
};

}  // namespace porukamin
