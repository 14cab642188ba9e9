#include "qt/game_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <string_view>
#include <utility>

#include "game/game.h"
#include "game/texts.h"
#include "qt/announcer.h"
#include "qt/fixed_size_window.h"
#include "qt/game_icon.h"
#include "qt/game_window_frontend.h"
#include "qt/game_window_layout.h"
#include "qt/game_window_menus.h"
#include "qt/game_window_placement.h"
#include "qt/game_window_table.h"
#include "qt/gettext_catalog.h"
#include "qt/input_gate.h"
#include "qt/keyboard_play.h"
#include "qt/label_font.h"
#include "qt/picture_place.h"
#include "qt/sound/cue_player.h"
#include "qt/startup_steps.h"
#include "qt/trace_log.h"
#include "qt/window_frame.h"
#include "shared/control_names.h"
#include "shared/midend.h"
#include "shared/trace_lines.h"

namespace porukamin {

namespace {

constexpr int kAfterFirstFrameMs = 150;

// The trace, when its log category is on: one line for every call the game
// makes on the window.
Midend::TraceSink TraceSinkIfLogging() {
    if (!lcTrace().isDebugEnabled()) {
        return {};
    }
    return [](const std::string& line) {
        qCDebug(lcTrace).noquote() << QString::fromStdString(trace::LogText(line));
    };
}

}  // namespace

GameWindow::GameWindow(std::unique_ptr<CuePlayer> sound)
    : catalog_(std::make_unique<GettextCatalog>(LocaleDirOfProgram(
          QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()))),
      sound_(sound ? std::move(sound)
                   : CreateCuePlayer(QCoreApplication::applicationDirPath(),
                                     QString::fromStdString(catalog_->Text(texts::kProgramName)))),
      looks_(devicePixelRatioF()) {
    MarkStartupStep("window-sound-and-looks");
    SetUpFrame();
    MarkStartupStep("window-frame");
    frontend_ = std::make_unique<GameWindowFrontend>(controls_, looks_, *sound_, *this, *catalog_,
                                                     [this] { CloseOnce(); });
    announcer_ = std::make_unique<QtAnnouncer>(*this);
    midend_ = std::make_unique<Midend>(
        *frontend_,
        [this] {
            if (keys_) {
                keys_->Refresh();
            }
        },
        TraceSinkIfLogging(), announcer_.get(), *catalog_);
    ConnectCommands();
    MarkStartupStep("window-game");
    keys_ = std::make_unique<KeyboardPlay>(*this, *menuBar(), controls_, *midend_);
    gate_ = std::make_unique<InputGate>(*this, *menuBar(), *controls_.MenuAt(Menu::Exit), *midend_,
                                        [this] { keys_->ToggleMenuBar(); });
    MarkStartupStep("window-keyboard");
    RunLoadHandler();
}

GameWindow::~GameWindow() = default;

void GameWindow::SetUpFrame() {
    QApplication::setFont(WithJapaneseFallback(QApplication::font()));
    setObjectName(QString::fromUtf8(names::kWindow));
    setWindowTitle(QString::fromStdString(catalog_->Text(texts::kProgramName)));
    // No maximize button; minimize and close stay.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* table = new QWidget(this);
    QPalette colours = table->palette();
    colours.setColor(QPalette::Window, ToQColor(layout::kTableGreen));
    table->setPalette(colours);
    table->setAutoFillBackground(true);
    const int width = layout::Pixels(layout::kClientWidthTwips);
    const int height = layout::Pixels(layout::kClientHeightTwips);
    table->setFixedSize(width, height);
    BuildTable(*table, *catalog_, controls_);
    MarkStartupStep("frame-table");
    setCentralWidget(table);
    table->installEventFilter(this);

    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    MarkStartupStep("frame-menubar-made");
    BuildMenuBar(*bar, *catalog_, controls_);
    MarkStartupStep("frame-menus");
    new OneSizeKeeper(*this, QSize(width, height + bar->heightForWidth(width)));
}

void GameWindow::ConnectCommands() {
    using Kind = MenuCommand::Kind;
    const std::pair<QAction*, Kind> commands[] = {
        {controls_.MenuAt(Menu::Start), Kind::Start},
        {controls_.MenuAt(Menu::Exit), Kind::Exit},
        {controls_.how_to_play, Kind::HowToPlay},
        {controls_.version, Kind::Version},
    };
    for (const auto& [action, kind] : commands) {
        connect(action, &QAction::triggered, this,
                [this, kind = kind] { midend_->Command(MenuCommand{kind}); });
    }

    for (const SettingsMenu menu : kSettingsMenus) {
        for (int index = 0; index < ItemCount(menu); ++index) {
            QAction* item = controls_.ItemAt(menu, index);
            connect(item, &QAction::triggered, this, [this, item, menu, index](bool checked) {
                // Qt flips the mark of a checkable item before telling us;
                // undo that, the game sets every mark of the group itself.
                item->setChecked(!checked);
                midend_->Command(MenuCommand::Item(menu, index));
            });
        }
    }

    for (int k = 1; k <= 5; ++k) {
        connect(controls_.PlaceAt(TablePlace(k)), &PicturePlace::clicked, this,
                [this, k](int count) { midend_->PlaceClick(k, count); });
    }
}

void GameWindow::RunLoadHandler() {
    // The sound cues are found beside the program, whatever folder it was
    // started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // The native window knows its frame, where the platform tells it before
    // the window is mapped; a window manager that frames it later says so.
    winId();
    MarkStartupStep("load-native-window");
    new FrameWatch(*this, [this] { OnFrameChanged(); });
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        WatchScreen();
        FollowScreenScale();
    });
    WatchScreen();
    PlaceOnScreen();
    midend_->Load();
    MarkStartupStep("load-handler");
}

void GameWindow::PlaceOnScreen() {
    if (CompositorPlacesWindows()) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // Before the window manager has framed the window, its frame counts as
    // none; the window is placed anew once it is framed.
    placed_with_ = FrameMargins(*this);
    const QSizeF outer = QSizeF(size()).grownBy(placed_with_);
    const QPointF inner_corner = PlacedTopLeft(outer, QSizeF(screen->size())) +
                                 QPointF(placed_with_.left(), placed_with_.top());
    setGeometry(QRect(inner_corner.toPoint(), size()));
}

void GameWindow::OnFrameChanged() {
    // Once placed by its frame, the window stays where it is: the player may
    // have moved it since, and a frame the window manager takes off for a
    // moment (for a full-screen request, which is turned back) comes back as
    // it was.
    if (!placed_with_.isNull() || FrameMargins(*this).isNull()) {
        return;
    }
    PlaceOnScreen();
}

// The card art is rendered for the screen's density: on another screen, or
// when the screen's scale changes, it is rendered anew.
void GameWindow::WatchScreen() {
    disconnect(screen_dpi_);
    if (QScreen* screen = windowHandle()->screen()) {
        screen_dpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                              [this] { FollowScreenScale(); });
    }
}

void GameWindow::FollowScreenScale() {
    if (looks_.SetDevicePixelRatio(devicePixelRatioF())) {
        looks_.RenderAll();
        frontend_->ShowPicturesAgain();
    }
}

void GameWindow::CloseOnce() {
    if (closing_) {
        return;
    }
    close();
}

void GameWindow::TellIfNoJapaneseFont() {
    if (font_checked_) {
        return;
    }
    font_checked_ = true;
    WarnIfNoJapaneseFont(controls_.prompt->font());
}

void GameWindow::closeEvent(QCloseEvent* event) {
    // A window closed before the check after its first frame still tells.
    TellIfNoJapaneseFont();
    closing_ = true;
    midend_->Close();
    event->accept();
}

void GameWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    NameIconAfterTitle(*this);
    // Qt's frame can be out of date at the first show; the window manager's
    // word on it arrives through the watch, where it gives one.
    OnFrameChanged();
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !sound_requested_) {
        MarkStartupStep("first-paint");
        QTimer::singleShot(0, this, [] { MarkStartupStep("first-paint-done"); });
        sound_requested_ = true;
        centralWidget()->removeEventFilter(this);
        // The font check, the icon, the card art and the sound backend are
        // not needed for the first frame: they are made a little after the
        // first paint, so the window shows at once (the first paint may still
        // wait for its window to be exposed before it reaches the screen). A
        // start command that comes even sooner renders its looks and loads
        // its sound itself.
        QTimer::singleShot(kAfterFirstFrameMs, this, [this] {
            TellIfNoJapaneseFont();
            setWindowIcon(GameIcon());
            looks_.RenderAll();
            sound_->Preload();
            TellStartupSteps();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace porukamin
