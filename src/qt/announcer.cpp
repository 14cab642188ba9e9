/*
 * Turns each announcement into the name of an accessible object, then raises accessibility events
 * so that assistive technology reads it. Announce and Withdraw both store the text first and send
 * events after, because a listener fetches the name back through text().
 */
#include "qt/announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace porukamin {

// The announcement as assistive technology reads it: a notification whose
// name is the latest announcement. It has no place on the screen.
class AccessibleAnnouncement final : public QAccessibleObject {
  public:
    AccessibleAnnouncement(QObject& object, QWidget& window)
        : QAccessibleObject(&object), window_(window) {}

    // Looked up on each call and not kept, since Qt's registry owns the window's interface.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&window_);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? text_ : QString();
    }

    void SetText(QString text) { text_ = std::move(text); }

  private:
    // Must outlive this object, as parent() uses it whenever it is asked.
    QWidget& window_;
    QString text_;
};

QtAnnouncer::QtAnnouncer(QWidget& window)
    : accessible_(new AccessibleAnnouncement(object_, window)) {
    object_.setObjectName(QStringLiteral("announcement"));
    QAccessible::registerAccessibleInterface(accessible_);
}

QtAnnouncer::~QtAnnouncer() {
    // Deleting by id also clears the registry's entry, which a plain delete would leave dangling.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible_));
}

void QtAnnouncer::Announce(std::string_view text) {
    // The size is passed because a string_view need not end in a null character.
    accessible_->SetText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QAccessibleEvent renamed(accessible_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // Sent after the name change, and for every announcement, although the object was never hidden
    // in between.
    QAccessibleEvent shown(accessible_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void QtAnnouncer::Withdraw() {
    accessible_->SetText(QString());
    QAccessibleEvent renamed(accessible_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

}  // namespace porukamin
