#pragma once

// The game as every front end plays it. A front end makes one Midend with
// its Frontend and hands it the player's input as plain values: a menu
// command, a click on a place, a key with whether it is a repeat, a close.
// The midend decides from the game's own state whether the input counts now
// (the game is busy, the command's menu is disabled, a message is open, the
// key was held from before), dispatches what counts to the game and tells
// the front end what to do with the rest. Nothing it drops is kept for later.
//
// It also builds what sits between the game and the front end: the trace,
// when asked for, and the watch that tells the front end whenever the game
// begins or ends a wait, the only moments at which the focus ring can move
// without an input; and what the player's screen reader is told as the
// cards are dealt, exchanged and the target shown (AnnouncingFrontend).
//
//   game -> announcements -> [trace] -> watch -> the front end's Frontend

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/frontend.h"
#include "game/game.h"
#include "shared/announcer.h"
#include "shared/keyboard_rules.h"

namespace porukamin {

// A command of the menu bar, by what it does.
struct MenuCommand {
    enum class Kind { Start, Exit, HowToPlay, Version, SettingsItem };

    Kind kind = Kind::Start;
    SettingsMenu menu = SettingsMenu::Faces;  // of a settings item
    int index = 0;                            // of a settings item, from 0

    static MenuCommand Item(SettingsMenu menu, int index) {
        return {Kind::SettingsItem, menu, index};
    }
    friend bool operator==(const MenuCommand&, const MenuCommand&) = default;
};

// The command a control name stands for ("mnuSTART", "mnuASOBI", "mnuE1", ...).
std::optional<MenuCommand> CommandNamed(std::string_view name);
// The control name of a command.
std::string NameOf(const MenuCommand& command);

// A key as the player pressed it, in the game's terms.
struct KeyPress {
    // Where the platform delivered it: the table (the game window), its
    // menu bar while the keyboard walks it, or a message box. While the game
    // waits on a message the keyboard is the message's, wherever the key
    // landed; a box the game does not wait on is none of its business.
    enum class Where { Table, MenuBar, Message };

    GameKey key = GameKey::Choose;
    int digit = 0;        // 1 to 5 for a Digit key
    bool repeat = false;  // the keyboard's auto-repeat of a key held down
    Where where = Where::Table;
};

// What the front end does with an input after the midend had it.
enum class Verdict {
    Pass,           // not the game's: leave it to the platform (a menu walk, Escape)
    Drop,           // the game's, but it does not count now: swallow it, keep nothing
    Done,           // the game took it: swallow it
    OpenMenuBar,    // open the menu bar for the keyboard, or leave it
    AnswerMessage,  // the press answers the open message, as its OK button does
};

class Midend {
  public:
    using TraceSink = std::function<void(const std::string& line)>;

    // frontend shows and plays what the game asks. changed is called after
    // every input the midend handled and whenever the game began or ended a
    // wait: then the front end redraws the focus ring (RingPlace) and the
    // focus. trace, when given, gets one line for every call the game makes
    // on the front end and "wait over" as each wait ends, before the game
    // goes on from it, and "announce ..." for every announcement. announcer,
    // when given, tells the announcements to the platform's screen reader.
    // The game's messages and the announcements are in catalog's language.
    Midend(Frontend& frontend, std::function<void()> changed, const TraceSink& trace = {},
           Announcer* announcer = nullptr, const Catalog& catalog = SourceTexts());
    ~Midend();
    Midend(const Midend&) = delete;
    Midend& operator=(const Midend&) = delete;

    // The window is made: runs the game's load handler.
    void Load();

    // ---- The player's input -------------------------------------------

    // A menu command. 終了 counts at every moment; any other command only
    // while the game waits on nothing and the command's menu is enabled.
    Verdict Command(const MenuCommand& command);
    // A click on table place 1..5 (0, the target place, takes none).
    Verdict PlaceClick(int position);
    // A mouse button went down on the window: the focus ring hides until
    // the next key.
    void PointerDown();
    // A key went down (or repeated). Only a key that went down while a
    // message was shown answers it: never a repeat, so never a key held
    // from before it opened.
    Verdict Key(const KeyPress& press);
    // The window is closing, whatever asked for it (the close box, 終了's
    // close, the page going away). Everything after it is dropped.
    void Close();

    // ---- What the front end shows ---------------------------------------

    // Input other than 終了 and the close counts now: the game waits on
    // nothing and the window is open. A front end drops every other click,
    // wheel and key aimed at the game window while it does not.
    bool TakesInput() const;
    bool Busy() const { return game_->Busy(); }
    bool MessageOpen() const { return message_ != nullptr; }
    // The text of the open message, as the game gave it.
    std::string_view MessageText() const;
    bool Closed() const { return closed_; }
    // The command would count now.
    bool Enabled(const MenuCommand& command) const;
    bool GuessAwaited() const { return keys_.GuessAwaited(); }
    bool Focusable(int position) const { return keys_.Focusable(position); }
    std::optional<int> RingPlace() const { return keys_.RingPlace(); }

    const GameState& State() const { return game_->State(); }
    // The player's language, for every text the front end shows itself.
    const Catalog& Texts() const { return catalog_; }
    Game& GameCore() { return *game_; }

  private:
    class Watch;
    struct OpenMessage {
        std::string text;
        bool answered = false;  // a key answered it; the box is closing
    };

    Verdict MessageKey(const KeyPress& press);
    Verdict TableKey(const KeyPress& press);
    void Changed();

    const Catalog& catalog_;
    std::function<void()> changed_;
    std::unique_ptr<Watch> watch_;
    std::unique_ptr<Frontend> wait_ends_;  // these two only with a trace
    std::unique_ptr<Frontend> tracing_;
    std::unique_ptr<Frontend> announcing_;
    std::unique_ptr<Game> game_;
    KeyboardRules keys_;
    OpenMessage* message_ = nullptr;
    bool closed_ = false;
};

}  // namespace porukamin
