/*
 * Stands between a front end and the game and decides what becomes of each key, click and command.
 * The game's calls go down a chain of wrapped front ends: announcing, then, given a trace sink,
 * tracing and wait-end tracing, then Watch, then the real one. Watch records the open message and
 * when the last wait ended; the input methods judge by these, by Busy() and by the time of the
 * last press. Input() has to see a press before PlaceClick() or MessageClick() is told of its
 * click. Changed() brings the focus ring up to date, then calls back.
 */
#include "shared/midend.h"

#include <chrono>

#include "game/forwarding_frontend.h"
#include "shared/announcing_frontend.h"
#include "shared/control_names.h"
#include "shared/tracing_frontend.h"

namespace porukamin {

namespace {

// Writes "wait over" as each wait ends, before the game goes on from it: a
// test that acts once the game is back from a wait waits on that line.
class WaitEndTracing final : public ForwardingFrontend {
  public:
    WaitEndTracing(Frontend& inner, Midend::TraceSink sink)
        : ForwardingFrontend(inner), sink_(std::move(sink)) {}

    std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) override {
        return Inner().StartPause(ms, Told(std::move(resume)));
    }
    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override {
        return Inner().StartMessage(text, Told(std::move(resume)));
    }

  private:
    // The returned callback holds this object by pointer, so the wrapper must outlive the waits it
    // started.
    Resume Told(Resume resume) {
        return [this, resume = std::move(resume)] {
            sink_("wait over");
            resume();
        };
    }

    Midend::TraceSink sink_;
};

}  // namespace

// ---- Commands by name --------------------------------------------------

std::optional<MenuCommand> CommandNamed(std::string_view name) {
    using Kind = MenuCommand::Kind;
    const std::pair<std::string_view, Kind> commands[] = {
        {names::Of(Menu::Start), Kind::Start},
        {names::Of(Menu::Exit), Kind::Exit},
        {names::kHowToPlay, Kind::HowToPlay},
        {names::kVersion, Kind::Version},
    };
    for (const auto& [command_name, kind] : commands) {
        if (name == command_name) {
            return MenuCommand{kind};
        }
    }
    for (const SettingsMenu menu : kSettingsMenus) {
        for (int index = 0; index < ItemCount(menu); ++index) {
            // Compares with what NameOf builds, so the two directions cannot drift apart: "mnuE0"
            // is item 0 of the group "mnuE".
            if (name == NameOf(MenuCommand::Item(menu, index))) {
                return MenuCommand::Item(menu, index);
            }
        }
    }
    return std::nullopt;
}

std::string NameOf(const MenuCommand& command) {
    switch (command.kind) {
        case MenuCommand::Kind::Start:
            return std::string(names::Of(Menu::Start));
        case MenuCommand::Kind::Exit:
            return std::string(names::Of(Menu::Exit));
        case MenuCommand::Kind::HowToPlay:
            return std::string(names::kHowToPlay);
        case MenuCommand::Kind::Version:
            return std::string(names::kVersion);
        case MenuCommand::Kind::SettingsItem:
            return std::string(names::Of(command.menu)) + std::to_string(command.index);
    }
    return {};
}

// ---- Watching the waits ------------------------------------------------

// Tells the midend when the game begins and ends a wait, and which message
// is open.
class Midend::Watch final : public ForwardingFrontend {
  public:
    Watch(Frontend& inner, Midend& midend) : ForwardingFrontend(inner), midend_(midend) {}

    std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) override {
        std::unique_ptr<PendingWait> wait = Inner().StartPause(ms, Watched(std::move(resume)));
        midend_.Changed();
        return wait;
    }

    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override {
        // Recorded before the inner front end is asked, so that message_ is already set if that
        // call draws the message or answers it at once.
        auto shown = std::make_unique<Shown>(midend_, text, midend_.clock_());
        Shown* record = shown.get();
        shown->inner = Inner().StartMessage(text, [this, record, resume = std::move(resume)] {
            // The record is closed and the time taken before the game goes on, because resume may
            // open the next message, which then sets message_ for itself.
            record->Over();
            midend_.settled_at_ = midend_.clock_();
            resume();
            midend_.Changed();
        });
        // When the answer came inside StartMessage, the callback has already told of the change.
        if (!shown->over) {
            midend_.Changed();
        }
        return shown;
    }

  private:
    // The open message as the game holds it: over once answered, or once
    // the game lets go of it.
    struct Shown final : PendingWait {
        Shown(Midend& midend, std::string_view text, std::int64_t now) : midend(midend) {
            message.text = std::string(text);
            message.shown_at = now;
            midend.message_ = &message;
        }
        ~Shown() override {
            // The inner wait goes while the text is still there; Over() then clears message_,
            // which would otherwise point into a destroyed record.
            inner.reset();
            Over();
        }
        void Over() {
            // Clears only its own entry: by the time an answered record is destroyed, message_ may
            // belong to a newer message.
            if (!over && midend.message_ == &message) {
                midend.message_ = nullptr;
            }
            over = true;
        }

        Midend& midend;
        OpenMessage message;
        std::unique_ptr<PendingWait> inner;
        bool over = false;
    };

    Resume Watched(Resume resume) {
        return [this, resume = std::move(resume)] {
            midend_.settled_at_ = midend_.clock_();
            resume();
            midend_.Changed();
        };
    }

    Midend& midend_;
};

// ---- The midend --------------------------------------------------------

namespace {

// Returns the front end that the announcing one wraps. The two tracing layers are handed to the
// caller's pointers, which must keep them alive as long as the chain. A wait's end travels up from
// Watch, so settled_at_ is set before "wait over" is written.
Frontend& Traced(Frontend& watched, const Midend::TraceSink& trace,
                 std::unique_ptr<Frontend>& wait_ends, std::unique_ptr<Frontend>& tracing) {
    if (!trace) {
        return watched;
    }
    wait_ends = std::make_unique<WaitEndTracing>(watched, trace);
    tracing = std::make_unique<TracingFrontend>(*wait_ends, trace);
    return *tracing;
}

}  // namespace

// A steady clock, since only differences between its readings count and a change of the system
// time must not disturb them.
std::int64_t Midend::SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Members are initialised in the order of their declaration, not of this list: wait_ends_ and
// tracing_ are filled while announcing_ is built and must come before it, as clock_ must before
// settled_at_.
Midend::Midend(Frontend& frontend, std::function<void()> changed, const TraceSink& trace,
               Announcer* announcer, const Catalog& catalog, Clock clock)
    : catalog_(catalog),
      changed_(std::move(changed)),
      watch_(std::make_unique<Watch>(frontend, *this)),
      announcing_(std::make_unique<AnnouncingFrontend>(
          Traced(*watch_, trace, wait_ends_, tracing_),
          [this]() -> const GameState& { return State(); }, announcer, trace, catalog)),
      game_(std::make_unique<Game>(*announcing_, catalog)),
      keys_(*game_),
      clock_(std::move(clock)),
      settled_at_(clock_()) {}

Midend::~Midend() {
    // The chain goes first, with whatever it waits on; nothing is told then.
    changed_ = nullptr;
    // Done here rather than left to the members' own order: an open message writes message_
    // through its midend as it is destroyed.
    game_.reset();
}

void Midend::Load() {
    game_->OnLoad();
    Changed();
}

void Midend::Changed() {
    if (closed_ || !changed_) {
        return;
    }
    // The ring first, so that the callback already finds it in its new place.
    keys_.Refresh();
    changed_();
}

bool Midend::TakesInput() const {
    return !closed_ && !game_->Busy();
}

// The view points into the open message's record and is good only while that message lasts.
std::string_view Midend::MessageText() const {
    return message_ != nullptr ? std::string_view(message_->text) : std::string_view();
}

// Exit stays enabled during a wait; the others need the game idle and their menu enabled. The
// index check keeps an item that its menu lacks from reaching the game.
bool Midend::Enabled(const MenuCommand& command) const {
    if (closed_) {
        return false;
    }
    switch (command.kind) {
        case MenuCommand::Kind::Exit:
            return true;
        case MenuCommand::Kind::Start:
            return TakesInput() && game_->MenuEnabled(Menu::Start);
        case MenuCommand::Kind::HowToPlay:
        case MenuCommand::Kind::Version:
            return TakesInput() && game_->MenuEnabled(Menu::Help);
        case MenuCommand::Kind::SettingsItem:
            return TakesInput() && game_->MenuEnabled(MenuOf(command.menu)) && command.index >= 0 &&
                   command.index < ItemCount(command.menu);
    }
    return false;
}

Verdict Midend::Command(const MenuCommand& command) {
    if (!Enabled(command)) {
        return Verdict::Drop;
    }
    switch (command.kind) {
        case MenuCommand::Kind::Exit:
            game_->OnExitCommand();
            return Verdict::Done;
        case MenuCommand::Kind::Start:
            game_->OnStartCommand();
            break;
        case MenuCommand::Kind::HowToPlay:
            game_->OnHowToPlay();
            break;
        case MenuCommand::Kind::Version:
            game_->OnVersion();
            break;
        case MenuCommand::Kind::SettingsItem:
            game_->OnSettingsItem(command.menu, command.index);
            break;
    }
    Changed();
    return Verdict::Done;
}

FocusMove Midend::FocusAfterRing(bool place_focused) const {
    if (const std::optional<int> ring = RingPlace()) {
        return {FocusMove::To::Place, *ring};
    }
    if (!GuessAwaited() && place_focused) {
        return {FocusMove::To::Window};
    }
    return {};
}

// True for the second or a later click of a run whose press fell less than kSeenMs after since. A
// press at 1200 against a since of 1500 gives -300, so a press made before the thing appeared
// counts as too soon as well. A single click never does.
bool Midend::TooSoon(int clicks, std::int64_t since) const {
    return clicks >= 2 && press_at_ && *press_at_ - since < kSeenMs;
}

Verdict Midend::Input(const WindowInput& input) {
    using Aim = WindowInput::Aim;
    if (closed_) {
        return input.aim == Aim::Frame ? Verdict::Pass : Verdict::Drop;
    }
    if (input.press) {
        // Noted whatever the aim, because the click that follows is judged by it in TooSoon().
        press_at_ = clock_();
    }
    switch (input.aim) {
        case Aim::Frame:
            return Verdict::Pass;
        case Aim::ExitCommand:
            // While the game waits its menus stay shut: the press itself is 終了.
            if (input.press && game_->Busy()) {
                Command(MenuCommand{MenuCommand::Kind::Exit});
                return Verdict::Done;
            }
            return Verdict::Pass;
        case Aim::Message:
            if (message_ != nullptr && input.press &&
                (message_->answered || TooSoon(input.clicks, message_->shown_at))) {
                return Verdict::Drop;
            }
            return Verdict::Pass;
        case Aim::Table:
        case Aim::MenuBar:
            break;
    }
    if (game_->Busy()) {
        return Verdict::Drop;
    }
    // With no ring showing there is nothing to hide, and the press passes without a redraw.
    if (input.press && input.aim == Aim::Table && keys_.RingPlace().has_value()) {
        keys_.OnMouse();
        Changed();
    }
    return Verdict::Pass;
}

Verdict Midend::PlaceClick(int position, int clicks) {
    if (!TakesInput() || TooSoon(clicks, settled_at_)) {
        return Verdict::Drop;
    }
    // Other positions, such as the target's 0, never reach the game, though the click still counts
    // as taken.
    if (position >= 1 && position <= 5) {
        game_->OnPlaceClick(position);
    }
    Changed();
    return Verdict::Done;
}

Verdict Midend::MessageClick(int clicks) {
    if (closed_ || message_ == nullptr || message_->answered ||
        TooSoon(clicks, message_->shown_at)) {
        return Verdict::Drop;
    }
    // Marked before the front end closes the box, so that a further click or key on the same
    // message is dropped.
    message_->answered = true;
    return Verdict::AnswerMessage;
}

Verdict Midend::Key(const KeyPress& press) {
    if (closed_) {
        return Verdict::Drop;
    }
    // The order matters: an open message takes the key wherever it was pressed, and only then do
    // the key's place and the game's wait count.
    if (message_ != nullptr) {
        return MessageKey(press);
    }
    if (press.where == KeyPress::Where::Message) {
        return Verdict::Pass;
    }
    if (game_->Busy()) {
        return Verdict::Drop;
    }
    if (press.where == KeyPress::Where::MenuBar && press.key != GameKey::MenuBar) {
        return Verdict::Pass;
    }
    return TableKey(press);
}

// The keyboard is the open message's: its keys answer it, once, when they
// went down while it was shown; every other key is dropped.
Verdict Midend::MessageKey(const KeyPress& press) {
    const bool answers = press.key == GameKey::Choose || press.key == GameKey::Dismiss;
    // A repeat does not answer: Space still held down from a guess would otherwise close the
    // message that the guess opened.
    if (!answers || press.repeat || message_->answered) {
        return Verdict::Drop;
    }
    message_->answered = true;
    return Verdict::AnswerMessage;
}

Verdict Midend::TableKey(const KeyPress& press) {
    // Passed on here because OnKey would answer Done and the platform would never get the key.
    if (press.key == GameKey::Dismiss) {
        return Verdict::Pass;
    }
    const KeyAnswer answer = keys_.OnKey(press.key, press.digit, press.repeat);
    switch (answer) {
        case KeyAnswer::Done:
            break;
        case KeyAnswer::StartCommand:
            // Command() checks Enabled() again, so the key does nothing while the start command is
            // disabled, yet still counts as taken.
            Command(MenuCommand{MenuCommand::Kind::Start});
            break;
        case KeyAnswer::OpenMenuBar:
            return Verdict::OpenMenuBar;
    }
    Changed();
    return Verdict::Done;
}

void Midend::Close() {
    if (closed_) {
        return;
    }
    // Set before OnUnload(), so that whatever the game does while unloading calls nobody back; a
    // second Close() returns early and does not unload twice.
    closed_ = true;
    game_->OnUnload();
}

}  // namespace porukamin
