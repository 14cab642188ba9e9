#pragma once

// A message of the game shown in a standard message box, without a nested
// event loop.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <string_view>

#include "game/frontend.h"

class QFont;
class QWidget;

namespace porukamin {

// The parts of a message's parent that the player keeps seeing while the
// message is open, in the parent's coordinates (see MessageBoxCorner).
struct KeptInSight {
    QRect cards;
    QRect target;
    QRect prompt;
};

// The box's text: the game writes line breaks as "\r\n", the box wants "\n".
QString MessageBoxText(std::string_view text);

// How wide a window must be for a window manager to draw the whole title
// in its title bar, given the font of the application's title bars.
int TitleBarWidth(const QString& title, const QFont& title_font);

// How a message is shown: in a box of its own, a dialog of the game window,
// or drawn inside the game window, over its lower part. Inside the window
// where a box cannot be placed (Wayland, where the compositor puts a dialog
// where it likes, over the cards too, and hands the keyboard between the
// windows in its own time).
enum class MessageKind { Box, InWindow };

MessageKind MessageKindForPlatform();

// True for a widget of a message drawn inside the game window: it takes the
// player's input while the rest of the window waits.
bool IsInWindowMessage(const QWidget& widget);

// Answers the message that is open over parent, as its OK button would;
// false when none is.
bool AnswerOpenMessage(QWidget& parent);

// Shows text in a box titled title (the game's name), no icon and one OK
// button, and
// calls resume once, from the event loop, after the player closed the box.
// Destroying the message while the box is open closes the box without
// calling resume.
//
// The box stands beside its parent window or over its lower part, never over
// what is kept in sight (see MessageBoxCorner), and is as
// wide as its title needs. It is a dialog of the parent window (raised,
// minimised and closed with it) that asks for a close button only.
//
// Drawn inside the window (MessageKind::InWindow), the message is a panel
// with the same title, text and OK button, below the cards where it fits
// there; its OK button has the keyboard while it is open, and the focus goes
// back where it was when it closes.
//
// The box is not modal: Qt ignores the close request of a window that a modal
// dialog blocks, and the game window's close box and exit command must work
// while a message is open. The game window drops the player's input itself
// while the game waits (see the window's input gate). Like a modal box, it
// keeps the keyboard: whenever the parent window becomes active while the
// box is open, the box is shown again and takes the focus back.
class QtMessage final : public PendingWait {
  public:
    QtMessage(QWidget* parent, const KeptInSight& in_sight, const QString& title,
              std::string_view text, Frontend::Resume resume,
              MessageKind kind = MessageKindForPlatform());
    ~QtMessage() override;
    QtMessage(const QtMessage&) = delete;
    QtMessage& operator=(const QtMessage&) = delete;

  private:
    void OnFinished();

    QObject context_;
    QPointer<QWidget> box_;
    Frontend::Resume resume_;
    bool answered_ = false;
};

}  // namespace porukamin
