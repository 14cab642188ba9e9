#pragma once

// The game on the page: the page's front end behind the shared midend,
// which builds the chain (with the trace when the page asks for it) and
// decides whether each input counts. This file only turns the page's events
// (KeyboardEvent.key, the control names of its menu) into the midend's terms
// and the midend's answers into the page's.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/keyboard_rules.h"
#include "shared/midend.h"
#include "web/page_announcer.h"
#include "web/web_frontend.h"

namespace porukamin::web {

// The game's key for a key of the page (KeyboardEvent.key), if it is one;
// digit is set for the digit keys. A key with Ctrl, Alt or Meta held is the
// browser's.
std::optional<GameKey> GameKeyOf(std::string_view key, bool shift, bool modified, int& digit);

// What the page does with a key once the game had it; the numbers are the
// page script's (page.js).
enum class KeyOutcome : int {
    Browser = 0,        // leave it to the browser
    Taken = 1,          // keep it from the browser
    AnswerMessage = 2,  // keep it from the browser and close the open message
};

class WebGame {
  public:
    // languages: the player's, most wanted first ("en-US", "ja").
    WebGame(bool traced, const std::vector<std::string>& languages);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // A menu bar entry or menu item of the page, by its id (the control
    // names: "mnuSTART", "mnuMAI2", ...); an id of no command is ignored.
    void OnMenuItem(std::string_view id);
    void OnPlaceClick(int position);
    void OnMouseDown();
    // A key that went down (or repeated); in_menu_bar while the keyboard
    // walks the menu bar.
    KeyOutcome OnKey(std::string_view key, bool shift, bool modified, bool repeat,
                     bool in_menu_bar);
    void OnWaitEnded(int wait) { page_.WaitEnded(wait); }
    // The page is going away.
    void OnUnload();

    bool TakesInput() const { return midend_.TakesInput(); }
    bool Ended() const { return midend_.Closed(); }

  private:
    void End();
    void ShowRing();

    std::unique_ptr<Catalog> catalog_;  // before everything that shows a text
    WebFrontend page_;
    PageAnnouncer announcer_;  // before the midend, which tells it
    Midend midend_;
};

}  // namespace porukamin::web
