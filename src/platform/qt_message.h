#pragma once

// A message of the game shown in a standard message box, without a nested
// event loop.

#include <QObject>
#include <QPointer>
#include <QString>
#include <string_view>

#include "game/frontend.h"

class QMessageBox;
class QWidget;

namespace porukamin {

// The box's text: the game writes line breaks as "\r\n", the box wants "\n".
QString MessageBoxText(std::string_view text);

// Shows text in a box with the game's title, no icon and one OK button, and
// calls resume once, from the event loop, after the player closed the box.
// Destroying the message while the box is open closes the box without
// calling resume.
//
// The box is not modal: Qt ignores the close request of a window that a modal
// dialog blocks, and the game window's close box and exit command must work
// while a message is open. The game window drops the player's input itself
// while the game waits (see the window's input gate).
class QtMessage final : public PendingWait {
  public:
    QtMessage(QWidget* parent, std::string_view text, Frontend::Resume resume);
    ~QtMessage() override;
    QtMessage(const QtMessage&) = delete;
    QtMessage& operator=(const QtMessage&) = delete;

  private:
    void OnFinished();

    QObject context_;
    QPointer<QMessageBox> box_;
    Frontend::Resume resume_;
    bool answered_ = false;
};

}  // namespace porukamin
