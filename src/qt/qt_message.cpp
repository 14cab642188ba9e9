#include "qt/qt_message.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "qt/fixed_size_window.h"
#include "qt/trace_log.h"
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
    GameMessageBox(QWidget* owner, const KeptInSight& in_sight, const QString& title,
                   const QString& text)
        : QMessageBox(QMessageBox::NoIcon, title, QString(), QMessageBox::Ok, owner),
          owner_(owner),
          in_sight_(in_sight) {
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
        KeepOffTaskbar(*this);
    }

  protected:
    void showEvent(QShowEvent* event) override {
        if (!widened_) {
            widened_ = true;
            KeepWideEnoughForTitle();
        }
        // QMessageBox fixes its size here, before the window is mapped.
        QMessageBox::showEvent(event);
        NameIconAfterTitle(*this);
        Place();
        // Qt asks for the keyboard on showing a modal box only; where no
        // window manager hands it to a new window, this box would never
        // have it. Asked before the box is mapped, Qt asks once it is.
        activateWindow();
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

    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && !told_shown_) {
            told_shown_ = true;
            qCDebug(lcTrace) << "box shown";
        }
        return QMessageBox::event(event);
    }

    // Where no window manager hands the keyboard back to the owner of a
    // closed box, the box does. Qt takes the box's activation back as it
    // hides it, before this event; the platform's focus still is the box's.
    void hideEvent(QHideEvent* event) override {
        if (owner_ != nullptr && QGuiApplication::focusWindow() == windowHandle()) {
            owner_->window()->activateWindow();
        }
        QMessageBox::hideEvent(event);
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
            OnScreen(in_sight_.cards),
            OnScreen(in_sight_.target),
            OnScreen(in_sight_.prompt),
        };
        const QSize frame = size().grownBy(margins);
        const Point corner = MessageBoxCorner({frame.width(), frame.height()}, room);
        setGeometry(
            QRect(QPoint(corner.x, corner.y) + QPoint(margins.left(), margins.top()), size()));
        placed_with_ = margins;
    }

    Rect OnScreen(const QRect& part) const {
        return FromQRect(QRect(owner_->mapToGlobal(part.topLeft()), part.size()));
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
    KeptInSight in_sight_;
    QMargins placed_with_;
    bool widened_ = false;
    bool told_shown_ = false;
};

constexpr char kInWindowMessage[] = "porukaminInWindowMessage";

// Room between the panel and the cards, and around its parts.
constexpr int kPanelGap = 6;

// The game's message drawn inside its window, over the lower panels: a title
// strip, the text and an OK button, as a message box has them. Its OK button
// has the keyboard: Return, Enter and Space press it, Escape closes the panel
// as it closes a box.
class WindowMessagePanel final : public QFrame {
  public:
    WindowMessagePanel(QWidget& window, const KeptInSight& in_sight, const QString& title_text,
                       const QString& text, std::function<void()> closed)
        : QFrame(&window), in_sight_(in_sight), closed_(std::move(closed)) {
        setProperty(kInWindowMessage, true);
        setObjectName(QStringLiteral("message"));
        setAccessibleName(title_text);
        setAccessibleDescription(text);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setAutoFillBackground(true);
        setPalette(QApplication::palette());

        auto* title = new QLabel(title_text, this);
        title->setObjectName(QStringLiteral("messageTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setFont(TitleFont());
        title->setAutoFillBackground(true);
        title->setForegroundRole(QPalette::HighlightedText);
        title->setBackgroundRole(QPalette::Highlight);
        title->setContentsMargins(kPanelGap, 2, kPanelGap, 2);

        auto* body = new QLabel(text, this);
        body->setObjectName(QStringLiteral("messageText"));
        body->setTextFormat(Qt::PlainText);
        body->setContentsMargins(2 * kPanelGap, kPanelGap, 2 * kPanelGap, 0);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        buttons->setContentsMargins(kPanelGap, 0, kPanelGap, kPanelGap);
        ok_ = buttons->button(QDialogButtonBox::Ok);
        ok_->setIcon(QIcon());  // as on the box
        ok_->setAutoDefault(true);
        ok_->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { Close(); });

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(kPanelGap);
        column->addWidget(title);
        column->addWidget(body);
        column->addWidget(buttons);
    }

    void Open() {
        previous_focus_ = window()->focusWidget();
        Place();
        show();
        raise();
        ok_->setFocus(Qt::OtherFocusReason);
        shown_ = Shown::AwaitingPaint;
    }

  protected:
    // The message is on the screen once the frame that first holds it has
    // been presented: the window's next update request after that frame.
    // On Wayland that request waits for the compositor's frame callback of
    // the frame, which comes once the compositor has shown it.
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (shown_ == Shown::AwaitingPaint) {
            shown_ = Shown::AwaitingPresentation;
            // After this paint's frame has gone to the compositor.
            QTimer::singleShot(0, this, [this] { AskForTheNextFrame(); });
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && watched == watched_window_) {
            watched_window_->removeEventFilter(this);
            watched_window_ = nullptr;
            if (shown_ == Shown::AwaitingPresentation) {
                shown_ = Shown::Told;
                qCDebug(lcTrace) << "box shown";
            }
        }
        return QFrame::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            Close();
            return;
        }
        QFrame::keyPressEvent(event);
    }

  private:
    // Where a box would stand if the window were the whole screen, a gap
    // away from the parts it leaves in sight: below the cards and clear of
    // the target and the prompt where it fits there; otherwise as low as the
    // window lets it stand.
    void Place() {
        const QWidget& owner = *parentWidget();
        const QSize wanted = sizeHint().boundedTo(owner.size());
        const QMargins gap(kPanelGap, kPanelGap, kPanelGap, kPanelGap);
        const auto kept = [&gap](const QRect& part) { return FromQRect(part.marginsAdded(gap)); };
        const Rect window = FromQRect(owner.rect());
        const MessageRoom room{window, window, kept(in_sight_.cards), kept(in_sight_.target),
                               kept(in_sight_.prompt)};
        const Point corner = MessageBoxCorner({wanted.width(), wanted.height()}, room);
        setGeometry(QRect(QPoint(corner.x, corner.y), wanted));
    }

    void Close() {
        if (isHidden()) {
            return;
        }
        // The focus goes back before the game goes on, which may move it.
        if (previous_focus_ != nullptr && previous_focus_->isVisible()) {
            previous_focus_->setFocus(Qt::OtherFocusReason);
        }
        hide();
        shown_ = Shown::NotYet;  // no word of a frame that came too late
        qCDebug(lcTrace) << "box closed";
        closed_();
    }

    void AskForTheNextFrame() {
        QWindow* handle = window()->windowHandle();
        if (shown_ != Shown::AwaitingPresentation || handle == nullptr) {
            return;
        }
        if (watched_window_ == nullptr) {
            watched_window_ = handle;
            handle->installEventFilter(this);
        }
        handle->requestUpdate();
    }

    // Where the trace stands on telling that the message is shown.
    enum class Shown { NotYet, AwaitingPaint, AwaitingPresentation, Told };

    KeptInSight in_sight_;  // in the window's coordinates
    std::function<void()> closed_;
    QPushButton* ok_ = nullptr;
    QPointer<QWidget> previous_focus_;
    QPointer<QWindow> watched_window_;
    Shown shown_ = Shown::NotYet;
};

}  // namespace

MessageKind MessageKindForPlatform() {
    return CompositorPlacesWindows() ? MessageKind::InWindow : MessageKind::Box;
}

bool IsInWindowMessage(const QWidget& widget) {
    for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget()) {
        if (w->property(kInWindowMessage).toBool()) {
            return true;
        }
    }
    return false;
}

bool AnswerOpenMessage(QWidget& parent) {
    for (auto* box : parent.findChildren<QWidget*>()) {
        const bool message =
            qobject_cast<QMessageBox*>(box) != nullptr || box->property(kInWindowMessage).toBool();
        if (!message || !box->isVisible()) {
            continue;
        }
        if (auto* ok = box->findChild<QPushButton*>()) {
            ok->click();
            return true;
        }
    }
    return false;
}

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

QtMessage::QtMessage(QWidget* parent, const KeptInSight& in_sight, const QString& title,
                     std::string_view text, Frontend::Resume resume, MessageKind kind)
    : resume_(std::move(resume)) {
    if (kind == MessageKind::InWindow && parent != nullptr) {
        QWidget& window = *parent->window();
        const auto in_window = [parent, &window](const QRect& part) {
            return QRect(parent->mapTo(&window, part.topLeft()), part.size());
        };
        const KeptInSight clear{in_window(in_sight.cards), in_window(in_sight.target),
                                in_window(in_sight.prompt)};
        auto* panel = new WindowMessagePanel(window, clear, title, MessageBoxText(text),
                                             [this] { OnFinished(); });
        box_ = panel;
        panel->Open();
        return;
    }
    auto* box = new GameMessageBox(parent, in_sight, title, MessageBoxText(text));
    box_ = box;
    QObject::connect(box, &QDialog::finished, &context_, [this] {
        qCDebug(lcTrace) << "box closed";
        OnFinished();
    });
    box->show();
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
