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
    AnswerMessage = 2,  // keep it from the browser: it answered the open message, which is closed
};

// What the page does with any other input once the game had it (the
// numbers are the page script's): leave it to the browser, swallow it, or
// nothing more: the game took it.
enum class InputOutcome : int { Browser = 0, Drop = 1, Done = 2 };

class WebGame {
  public:
    // languages: the player's, most wanted first ("en-US", "ja").
    WebGame(bool traced, const std::vector<std::string>& languages);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // A menu bar entry or menu item of the page, by its id (the control
    // names: "mnuSTART", "mnuMAI2", ...); an id of no command is ignored.
    void MenuItemChosen(std::string_view id);
    // A click on a table place, with the browser's count of it (detail).
    void PlaceClicked(int position, int clicks);
    // A click on the message's OK button, with the browser's count of it:
    // true when it answered the message, which is closed then.
    bool MessageClicked(int clicks);
    // Any other input on the page's window or its message (see WindowInput).
    InputOutcome Input(WindowInput::Aim aim, bool press);
    // A key that went down (or repeated); in_menu_bar while the keyboard
    // walks the menu bar.
    KeyOutcome KeyDown(std::string_view key, bool shift, bool modified, bool repeat,
                       bool in_menu_bar);
    void WaitEnded(int wait) { page_.WaitEnded(wait); }
    // The page is going away.
    void Unload();

    bool MessageOpen() const { return midend_.MessageOpen(); }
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
