#include "qt/qt_message.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/version_record.h"
#include "qt/fixed_size_window.h"
#include "qt/window_frame.h"
#include "shared/message_placement.h"

namespace porukamin {

namespace {

Rect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

// The largest of the title fonts that common desktops use by default
// (GNOME's is 11 pt bold; KDE's, Xfce's, openbox's and Qt's own Wayland title
// bar's are smaller).
constexpr double kTitlePointSize = 11.0;

// The room a title bar keeps beside a centred title, in ems of its font:
// Qt's Wayland title bar, which draws close, maximise and minimise buttons on
// every window, keeps 77 pixels at the right for them at its 14 pixel font
// (three buttons of 18, gaps of 5, a margin of 8 and 5 before the title).
// The title is centred across the bar, so the same is needed at the left.
constexpr double kButtonRoomEms = 77.0 / 14.0;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMargins WholeFrameMargins(const QWidget& window) {
    return FrameMargins(window).toMargins();
}

// The font a window manager is taken to draw titles in: the application's
// title bar font, bold, at least as large as the largest common default.
QFont TitleFont() {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() < kTitlePointSize) {
        font.setPointSizeF(kTitlePointSize);
    }
    return font;
}

// The game's box: a dialog of its owner window that stands clear of a part of
// the owner and hands the keyboard back to itself (see QtMessage).
class GameMessageBox final : public QMessageBox {
  public:
    GameMessageBox(QWidget* owner, QRect keep_clear, const QString& text)
        : QMessageBox(QMessageBox::NoIcon, FromUtf8(ProgramVersion().FileDescription), QString(),
                      QMessageBox::Ok, owner),
          owner_(owner),
          keep_clear_(keep_clear) {
        setTextFormat(Qt::PlainText);
        // A plain OK: some styles decorate standard buttons with an icon.
        button(QMessageBox::Ok)->setIcon(QIcon());
        setText(text);
        // QMessageBox makes itself modal; see QtMessage for why not here.
        setWindowModality(Qt::NonModal);
        if (owner_ != nullptr) {
            owner_->window()->installEventFilter(this);
        }
        new FrameWatch(*this, [this] { PlaceIfFramedOtherwise(); });
    }

  protected:
    void showEvent(QShowEvent* event) override {
        if (!widened_) {
            widened_ = true;
            KeepWideEnoughForTitle();
        }
        // QMessageBox fixes its size here, before the window is mapped.
        QMessageBox::showEvent(event);
        Place();
        // A window manager frames the window only once it is mapped; where
        // the frame came out other than guessed, the box is placed again.
        QTimer::singleShot(0, this, [this] { PlaceIfFramedOtherwise(); });
    }

    void changeEvent(QEvent* event) override {
        QMessageBox::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) {
            KeepAtFixedSize(*this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && isVisible()) {
            QTimer::singleShot(0, this, [this] { TakeFocusBack(); });
        }
        return QMessageBox::eventFilter(watched, event);
    }

  private:
    // QMessageBox sizes itself to its layout's minimum, again whenever the
    // layout changes: an empty item across the layout's columns widens it.
    void KeepWideEnoughForTitle() {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (grid == nullptr) {
            return;
        }
        const QMargins margins = grid->contentsMargins();
        const int inner =
            TitleBarWidth(windowTitle(), TitleFont()) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(inner, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }

    void Place() {
        if (owner_ == nullptr || CompositorPlacesWindows()) {
            return;
        }
        const QWidget& window = *owner_->window();
        // Before the window manager has framed the box, take it to frame the
        // box as it framed the owner.
        QMargins margins = WholeFrameMargins(*this);
        if (margins.isNull()) {
            margins = WholeFrameMargins(window);
        }
        const MessageRoom room{
            FromQRect(owner_->screen()->availableGeometry()),
            FromQRect(window.geometry().marginsAdded(WholeFrameMargins(window))),
            FromQRect(QRect(owner_->mapToGlobal(keep_clear_.topLeft()), keep_clear_.size())),
        };
        const QSize frame = size().grownBy(margins);
        const Point corner = MessageBoxCorner({frame.width(), frame.height()}, room);
        setGeometry(
            QRect(QPoint(corner.x, corner.y) + QPoint(margins.left(), margins.top()), size()));
        placed_with_ = margins;
    }

    void PlaceIfFramedOtherwise() {
        if (isVisible() && WholeFrameMargins(*this) != placed_with_) {
            Place();
        }
    }

    void TakeFocusBack() {
        if (!isVisible()) {
            return;
        }
        if (isMinimized()) {
            showNormal();
        }
        raise();
        activateWindow();
    }

    QWidget* owner_;
    QRect keep_clear_;
    QMargins placed_with_;
    bool widened_ = false;
};

}  // namespace

QString MessageBoxText(std::string_view text) {
    QString converted = FromUtf8(text);
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return converted;
}

int TitleBarWidth(const QString& title, const QFont& title_font) {
    const int em = QFontInfo(title_font).pixelSize();
    const int button_room = static_cast<int>(std::ceil(kButtonRoomEms * em));
    return QFontMetrics(title_font).horizontalAdvance(title) + 2 * button_room;
}

QtMessage::QtMessage(QWidget* parent, QRect keep_clear, std::string_view text,
                     Frontend::Resume resume)
    : resume_(std::move(resume)) {
    box_ = new GameMessageBox(parent, keep_clear, MessageBoxText(text));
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
