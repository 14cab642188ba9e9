#pragma once

// The Linux channel to the player's screen reader. Qt 6.4 has no call to
// announce a text, and its AT-SPI bridge drops QAccessible::Alert. What Orca
// speaks unasked, wherever the focus is, is a notification that shows: so
// the window carries one accessible object with the notification role, on
// no widget and never drawn, which takes each announcement as its name and
// tells AT-SPI that it is showing ("object:state-changed:showing"). Orca
// speaks it at once, cutting what it was saying.

#include <QObject>
#include <QString>
#include <string_view>

#include "shared/announcer.h"

class QWidget;

namespace porukamin {

class AccessibleAnnouncement;

class QtAnnouncer final : public Announcer {
  public:
    // window: the window whose child the announcement object is told to be.
    explicit QtAnnouncer(QWidget& window);
    ~QtAnnouncer() override;
    QtAnnouncer(const QtAnnouncer&) = delete;
    QtAnnouncer& operator=(const QtAnnouncer&) = delete;

    void Announce(std::string_view text) override;
    // Empties the name, telling AT-SPI of the change but showing nothing.
    void Withdraw() override;

    // The object the screen reader sees (for tests).
    QObject& Object() { return object_; }

  private:
    QObject object_;
    AccessibleAnnouncement* accessible_;  // owned by Qt's registry once registered
};

}  // namespace porukamin
