#pragma once

// Hands the player's input on the game window to the midend's judgement.

#include <QObject>
#include <functional>
#include <optional>

class QAction;
class QKeyEvent;
class QMenuBar;
class QWidget;

namespace porukamin {

class Midend;

// An application event filter.
//
// Every key of the game (see GameKeyOf) that reaches the game window, its
// menus or a message goes to the midend, and the gate does what it answers:
// lets the key through to the platform (a menu walk, a message's own
// answer), swallows it, or opens the menu bar.
//
// Every other mouse button, wheel, key and context-menu event aimed at the
// game window, its menu bar or its menus is dropped while the midend takes
// no input: the game's chains run on the event loop, and a click let through
// during a pause would start a command in the middle of a play, or be
// answered later as if the player had just made it. Dropped events are gone,
// never queued.
//
// Two things stay open: a click on the exit command of the menu bar, so the
// player can always leave, and the window's close box (a close event is no
// input). Message boxes are windows of their own and keep their mouse, and
// so does a message drawn inside the window.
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
    bool BelongsToGameWindow(const QWidget& widget) const;
    bool WalksMenus(const QWidget& widget) const;
    bool IsExitClick(const QWidget& widget, const QEvent& event) const;

    QWidget& game_window_;
    QMenuBar& menu_bar_;
    QAction& exit_command_;
    Midend& midend_;
    std::function<void()> toggle_menu_bar_;
};

}  // namespace porukamin
