#pragma once

// The game on the page: the core behind the page's front end, the trace when
// the page asks for it, and the keyboard rules. The page's script calls in
// here for every command, click and key; while a chain runs, everything but
// 終了 is dropped.

#include <memory>
#include <optional>
#include <string_view>

#include "game/game.h"
#include "shared/announcing_frontend.h"
#include "shared/keyboard_rules.h"
#include "shared/tracing_frontend.h"
#include "shared/wait_watching_frontend.h"
#include "web/page_announcer.h"
#include "web/web_frontend.h"

namespace porukamin::web {

// The menu commands that are no settings item.
enum class Command : int { Start = 0, Exit, HowToPlay, Version };

// The game's key for a key of the page (KeyboardEvent.key), if it is one;
// digit is set for the digit keys.
std::optional<GameKey> GameKeyOf(std::string_view key, bool shift, int& digit);

class WebGame {
  public:
    explicit WebGame(bool traced);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    void OnCommand(Command command);
    void OnSettingsItem(SettingsMenu menu, int index);
    // A menu bar entry or menu item of the page, by its id (the control
    // names: "mnuSTART", "mnuMAI2", ...); an id of no command is ignored.
    void OnMenuItem(std::string_view id);
    void OnPlaceClick(int position);
    void OnMouseDown();
    // A key on the table; says whether the page must leave it to the browser.
    bool OnKey(std::string_view key, bool shift, bool repeat);
    void OnWaitEnded(int wait) { page_.WaitEnded(wait); }
    // The page is going away.
    void OnUnload();

    bool Busy() const { return game_->Busy(); }
    bool Ended() const { return ended_; }

  private:
    void End();
    void RefreshRing();

    bool ended_ = false;
    WebFrontend page_;
    WaitWatchingFrontend waits_;
    std::unique_ptr<TracingFrontend> tracing_;
    PageAnnouncer announcer_;
    std::unique_ptr<AnnouncingFrontend> announcing_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<KeyboardRules> keys_;
};

}  // namespace porukamin::web
