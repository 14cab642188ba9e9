#pragma once

// Keeps the player's input away from the game window while the game waits on
// a pause or a message.

#include <QObject>
#include <functional>

class QAction;
class QMenuBar;
class QWidget;

namespace porukamin {

// An application event filter. While busy() holds it drops every mouse
// button, wheel and key event aimed at the game window, its menu bar or its
// menus: the game's chains run on the event loop, and a click let through
// during a pause would start a command in the middle of a play, or be
// answered later as if the player had just made it. Dropped events are gone,
// never queued.
//
// Two things stay open: a click on the exit command of the menu bar, so the
// player can always leave, and the window's close box (a close event is no
// input). Message boxes are windows of their own and keep their input, and
// so does a message drawn inside the window.
class InputGate final : public QObject {
  public:
    InputGate(QWidget& game_window, QMenuBar& menu_bar, QAction& exit_command,
              std::function<bool()> busy);
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool BelongsToGameWindow(const QWidget& widget) const;
    bool IsExitClick(const QWidget& widget, const QEvent& event) const;

    QWidget& game_window_;
    QMenuBar& menu_bar_;
    QAction& exit_command_;
    std::function<bool()> busy_;
};

}  // namespace porukamin
