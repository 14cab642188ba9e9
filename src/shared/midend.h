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

#include <cstdint>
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

// Any other input on the game window or its message box, by what it is
// aimed at: a mouse button, a touch, the wheel, a key the game does not
// play, a key going up, a context menu.
struct WindowInput {
    enum class Aim {
        Table,        // the game window: its table, and anything not named below
        MenuBar,      // the menu bar and its menus, but for 終了
        ExitCommand,  // 終了 on the menu bar
        Frame,        // the window's frame: its close and minimise boxes, title bar,
                      // system menu, and the platform's close key
        Message,      // the message box
    };

    Aim aim = Aim::Table;
    bool press = false;  // a mouse button or a finger went down
    int clicks = 1;      // of a press, the platform's count: 2 for the second of a double click
};

// Where the keyboard focus goes after the focus ring moved.
struct FocusMove {
    enum class To {
        Stay,    // where it is
        Place,   // onto the table place the ring surrounds
        Window,  // off the table places, to the window
    };

    To to = To::Stay;
    int place = 0;  // of To::Place, 1 to 5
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
    // A monotonic clock in milliseconds, for the moments of presses.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t SteadyMilliseconds();

    // A press continuing a double click (the platform counts it as its
    // second click or more) counts only on what the player saw for this long
    // before it began: a double click's second press comes sooner than that
    // after the first click, and cannot have been aimed at what the first
    // one opened, while a deliberate tap or click on a box takes longer.
    static constexpr std::int64_t kSeenMs = 200;

    // frontend shows and plays what the game asks. changed is called after
    // every input the midend handled and whenever the game began or ended a
    // wait: then the front end redraws the focus ring (RingPlace) and the
    // focus. trace, when given, gets one line for every call the game makes
    // on the front end and "wait over" as each wait ends, before the game
    // goes on from it, and "announce ..." for every announcement. announcer,
    // when given, tells the announcements to the platform's screen reader.
    // The game's messages and the announcements are in catalog's language;
    // clock times the presses.
    Midend(Frontend& frontend, std::function<void()> changed, const TraceSink& trace = {},
           Announcer* announcer = nullptr, const Catalog& catalog = SourceTexts(),
           Clock clock = SteadyMilliseconds);
    ~Midend();
    Midend(const Midend&) = delete;
    Midend& operator=(const Midend&) = delete;

    // The window is made: runs the game's load handler.
    void Load();

    // ---- The player's input -------------------------------------------

    // A menu command. 終了 counts at every moment; any other command only
    // while the game waits on nothing and the command's menu is enabled.
    Verdict Command(const MenuCommand& command);
    // Every input on the game window or its message box that is neither a
    // key the game plays going down nor a click the game answers, busy or
    // not: Drop swallows it, Pass leaves it to the platform. While the game
    // waits only 終了, the frame and the message box take input; a press on
    // 終了 then ends the game at once (Done). A press on the table hides the
    // focus ring until the next key. A press is remembered for the click it
    // begins: a press continuing a double click on a message box that was
    // not seen for kSeenMs is dropped.
    Verdict Input(const WindowInput& input);
    // A click on table place 1..5 (0, the target place, takes none); clicks
    // is the platform's count of it. A double click counts once.
    Verdict PlaceClick(int position, int clicks = 1);
    // A click on the open message's OK button: AnswerMessage when it
    // answers it. The second click of a double click never answers the box
    // that the first one opened; a click whose press began kSeenMs after the
    // box showed always does.
    Verdict MessageClick(int clicks = 1);
    // A key went down (or repeated). Only a key that went down while a
    // message was shown answers it: never a repeat, so never a key held
    // from before it opened.
    Verdict Key(const KeyPress& press);
    // The window is closing, whatever asked for it (the close box, 終了's
    // close, the page going away). Everything after it is dropped.
    void Close();

    // ---- What the front end shows ---------------------------------------

    bool Busy() const { return game_->Busy(); }
    bool MessageOpen() const { return message_ != nullptr; }
    // The text of the open message, as the game gave it.
    std::string_view MessageText() const;
    bool Closed() const { return closed_; }
    // The command would count now.
    bool Enabled(const MenuCommand& command) const;
    // Where the focus goes now that the ring may have moved; place_focused
    // tells whether a table place holds it.
    FocusMove FocusAfterRing(bool place_focused) const;
    bool GuessAwaited() const { return keys_.GuessAwaited(); }
    bool Focusable(int position) const { return keys_.Focusable(position); }
    std::optional<int> RingPlace() const { return keys_.RingPlace(); }

    const GameState& State() const { return game_->State(); }
    // The player's language, for every text the front end shows itself.
    const Catalog& Texts() const { return catalog_; }

  private:
    class Watch;
    friend class MidendProbe;  // the tests' look at the game behind it
    struct OpenMessage {
        std::string text;
        std::int64_t shown_at = 0;
        bool answered = false;  // a key or click answered it; the box is closing
    };

    // Input other than 終了 and the close counts now: the game waits on
    // nothing and the window is open.
    bool TakesInput() const;
    Verdict MessageKey(const KeyPress& press);
    Verdict TableKey(const KeyPress& press);
    // The last press continues a double click and began less than kSeenMs
    // after the moment given.
    bool TooSoon(int clicks, std::int64_t since) const;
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
    Clock clock_;
    std::optional<std::int64_t> press_at_;  // when the last press began
    std::int64_t settled_at_ = 0;           // when the game last stopped waiting
    bool closed_ = false;
};

}  // namespace porukamin
