#include "platform/qt_message.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "game/texts.h"

namespace porukamin {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString MessageBoxText(std::string_view text) {
    QString converted = FromUtf8(text);
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return converted;
}

QtMessage::QtMessage(QWidget* parent, std::string_view text, Frontend::Resume resume)
    : resume_(std::move(resume)) {
    box_ = new QMessageBox(QMessageBox::NoIcon, FromUtf8(texts::kTitle),
                           QString(), QMessageBox::Ok, parent);
    box_->setTextFormat(Qt::PlainText);
    // A plain OK: some styles decorate standard buttons with an icon.
    box_->button(QMessageBox::Ok)->setIcon(QIcon());
    box_->setText(MessageBoxText(text));
    // QMessageBox makes itself modal; see the class comment for why not here.
    box_->setWindowModality(Qt::NonModal);
    QObject::connect(box_, &QDialog::finished, &context_, [this] { OnFinished(); });
    box_->show();
}

QtMessage::~QtMessage() {
    if (box_) {
        QObject::disconnect(box_, nullptr, &context_, nullptr);
        box_->hide();
        box_->deleteLater();
    }
}

void QtMessage::OnFinished() {
    if (answered_) {
        return;
    }
    answered_ = true;
    box_->deleteLater();
    // Resume from the event loop, not from inside the box's signal: the game
    // may go on to destroy this message or open the next box.
    QTimer::singleShot(0, &context_, resume_);
}

}  // namespace porukamin
