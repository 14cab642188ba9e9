#include "qt/keyboard_play.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "game/game.h"
#include "game/game_state.h"
#include "qt/game_window_controls.h"
#include "qt/game_window_layout.h"
#include "qt/picture_place.h"

namespace porukamin {

// ---- WaitWatchingFrontend ----------------------------------------------

WaitWatchingFrontend::WaitWatchingFrontend(Frontend& inner, std::function<void()> changed)
    : ForwardingFrontend(inner), changed_(std::move(changed)) {}

std::unique_ptr<PendingWait> WaitWatchingFrontend::StartPause(int ms, Resume resume) {
    std::unique_ptr<PendingWait> wait = Inner().StartPause(ms, Watched(std::move(resume)));
    changed_();
    return wait;
}

std::unique_ptr<PendingWait> WaitWatchingFrontend::StartMessage(std::string_view text,
                                                                Resume resume) {
    std::unique_ptr<PendingWait> wait = Inner().StartMessage(text, Watched(std::move(resume)));
    changed_();
    return wait;
}

// The game goes on inside resume, up to its next wait or to the end of the
// chain; only then is its state worth looking at.
Frontend::Resume WaitWatchingFrontend::Watched(Resume resume) {
    return [this, resume = std::move(resume)] {
        resume();
        changed_();
    };
}

// ---- The focus ring ----------------------------------------------------

namespace {

constexpr int kRingGap = layout::kRingGap;
constexpr int kRingWidth = layout::kRingWidth;
const QColor kRingColour = ToQColor(layout::kRing);

// Fusion marks a menu bar entry only while its menu is open; an entry that
// the keyboard reached is marked the same way. The menu bar at rest and
// under the mouse looks as before.
class MenuBarKeyStyle final : public QProxyStyle {
  public:
    explicit MenuBarKeyStyle(const QString& base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && widget != nullptr &&
            widget->hasFocus() && (item->state & State_Selected)) {
            QStyleOptionMenuItem marked(*item);
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

bool HasCommandModifier(const QKeyEvent& key) {
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

}  // namespace

// A band around a table place, below it in the stacking order: only the
// band shows, the place covers the rest. Mouse events go through it.
class FocusRing final : public QWidget {
  public:
    explicit FocusRing(QWidget& table) : QWidget(&table) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void Surround(const QWidget& place) {
        constexpr int kOut = kRingGap + kRingWidth;
        setGeometry(place.geometry().adjusted(-kOut, -kOut, kOut, kOut));
        lower();
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, kRingWidth, kRingColour);
        painter.fillRect(0, h - kRingWidth, w, kRingWidth, kRingColour);
        painter.fillRect(0, 0, kRingWidth, h, kRingColour);
        painter.fillRect(w - kRingWidth, 0, kRingWidth, h, kRingColour);
    }
};

// ---- KeyboardPlay ------------------------------------------------------

KeyboardPlay::KeyboardPlay(QWidget& window, QMenuBar& menu_bar, const GameWindowControls& controls,
                           Game& game)
    : window_(window),
      menu_bar_(menu_bar),
      controls_(controls),
      game_(game),
      ring_(new FocusRing(*controls.PlaceAt(Place::Table1)->parentWidget())) {
    auto* style = new MenuBarKeyStyle(QApplication::style()->name());
    style->setParent(&menu_bar_);
    menu_bar_.setStyle(style);

    // The window holds the focus whenever no place does, so that the menu
    // bar gives it back when the keyboard leaves it.
    window_.setFocus(Qt::OtherFocusReason);
    window_.installEventFilter(this);
    for (int k = 1; k <= 5; ++k) {
        PicturePlace* place = controls_.PlaceAt(TablePlace(k));
        place->installEventFilter(this);
        place->setAccessibleDescription(QStringLiteral("%1 を押すと選べます").arg(k));
    }
    Refresh();
}

KeyboardPlay::~KeyboardPlay() = default;

bool KeyboardPlay::GuessAwaited() const {
    return game_.State().Accepting == 1 && !game_.Busy();
}

int KeyboardPlay::CardsInPlay() const {
    return porukamin::CardsInPlay(game_.State().CardsSetting);
}

void KeyboardPlay::Refresh() {
    const bool awaited = GuessAwaited();
    const int cards = CardsInPlay();
    for (int k = 1; k <= 5; ++k) {
        controls_.PlaceAt(TablePlace(k))
            ->setFocusPolicy(awaited && k <= cards ? Qt::TabFocus : Qt::NoFocus);
    }
    focused_ = std::clamp(focused_, 1, cards);
    PicturePlace* place = controls_.PlaceAt(TablePlace(focused_));
    const bool ring = awaited && last_input_ == LastInput::Keyboard;
    if (ring) {
        ring_->Surround(*place);
        place->setFocus(Qt::TabFocusReason);
    } else if (!awaited && qobject_cast<PicturePlace*>(window_.focusWidget()) != nullptr) {
        window_.setFocus(Qt::OtherFocusReason);
    }
    ring_->setVisible(ring);
}

bool KeyboardPlay::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return HandleKey(static_cast<const QKeyEvent&>(*event));
        case QEvent::MouseButtonPress:
            if (last_input_ != LastInput::Mouse) {
                last_input_ = LastInput::Mouse;
                Refresh();
            }
            return false;
        default:
            return false;
    }
}

bool KeyboardPlay::HandleKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F10 && !HasCommandModifier(key)) {
        ToggleMenuBar();
        return true;
    }
    const bool walking_menu_bar = menu_bar_.hasFocus() && menu_bar_.activeAction() != nullptr;
    if (walking_menu_bar || HasCommandModifier(key)) {
        return false;
    }
    const bool first = !key.isAutoRepeat();
    switch (key.key()) {
        case Qt::Key_F2:
            last_input_ = LastInput::Keyboard;
            if (first) {
                // Does nothing while the command is disabled.
                controls_.MenuAt(Menu::Start)->trigger();
            }
            return true;
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3:
        case Qt::Key_4:
        case Qt::Key_5:
            if (first) {
                Guess(key.key() - Qt::Key_0);
            }
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Tab:
            MoveFocus(+1);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Backtab:
            MoveFocus(-1);
            return true;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (first) {
                GuessFocused();
            }
            return true;
        default:
            return false;
    }
}

void KeyboardPlay::Guess(int position) {
    last_input_ = LastInput::Keyboard;
    game_.OnPlaceClick(position);
    // A guess the game took opens a message; the ring follows it there. A
    // place out of play or barred takes no guess and the ring stays.
    if (game_.Busy()) {
        focused_ = position;
    }
    Refresh();
}

// A key that finds the ring hidden only shows it.
void KeyboardPlay::GuessFocused() {
    const bool ring_shown = last_input_ == LastInput::Keyboard && GuessAwaited();
    last_input_ = LastInput::Keyboard;
    if (ring_shown) {
        Guess(focused_);
    } else {
        Refresh();
    }
}

void KeyboardPlay::MoveFocus(int step) {
    const bool ring_shown = last_input_ == LastInput::Keyboard && GuessAwaited();
    last_input_ = LastInput::Keyboard;
    if (ring_shown) {
        const int cards = CardsInPlay();
        focused_ = (focused_ - 1 + step + cards) % cards + 1;
    }
    Refresh();
}

// The menu bar walks by keys after a tap of Alt; F10 taps it for the player.
void KeyboardPlay::ToggleMenuBar() {
    QKeyEvent override_check(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&window_, &override_check);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&window_, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &release);
}

}  // namespace porukamin
