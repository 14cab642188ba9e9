#pragma once

// The game window: the green table with its card places, the target panel,
// the counters and the menu bar. It owns the game and hands it its events.

#include <QMainWindow>
#include <QMarginsF>
#include <memory>

#include "qt/card_looks.h"
#include "qt/game_window_controls.h"
#include "qt/sound/cue_player.h"

namespace porukamin {

class Catalog;
class Game;
class Midend;
class InputGate;
class GameWindowFrontend;
class KeyboardPlay;
class QtAnnouncer;

class GameWindow final : public QMainWindow {
    Q_OBJECT

  public:
    // sound plays the cues; by default the player of the cue files that lie
    // beside the program. Its texts are in the language the environment
    // names as the window is made (GettextCatalog). The window is loaded,
    // not yet shown.
    explicit GameWindow(std::unique_ptr<CuePlayer> sound = nullptr);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The game as the window plays it.
    Midend& Play() { return *midend_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetUpFrame();
    void ConnectCommands();
    void RunLoadHandler();
    void PlaceOnScreen();
    void OnFrameChanged();
    void WatchScreen();
    void FollowScreenScale();
    void CloseOnce();
    // Warns once when the window's texts find no Japanese face.
    void TellIfNoJapaneseFont();

    std::unique_ptr<const Catalog> catalog_;
    std::unique_ptr<CuePlayer> sound_;
    CardLooks looks_;
    GameWindowControls controls_;
    std::unique_ptr<GameWindowFrontend> frontend_;
    std::unique_ptr<QtAnnouncer> announcer_;
    std::unique_ptr<Midend> midend_;
    std::unique_ptr<KeyboardPlay> keys_;  // these two ask the midend, so they go first
    std::unique_ptr<InputGate> gate_;
    QMarginsF placed_with_;               // the frame the window was last placed by
    QMetaObject::Connection screen_dpi_;  // of the screen the window is on
    bool closing_ = false;
    bool sound_requested_ = false;
    bool font_checked_ = false;
};

}  // namespace porukamin
