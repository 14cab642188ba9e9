#include "web/web_game.h"

#include <string>
#include <utility>

#include "shared/control_names.h"
#include "shared/trace_lines.h"
#include "web/page_calls.h"

namespace porukamin::web {

namespace {

// One console line per call.
void TraceLine(const std::string& line) {
    porukamin_page_trace(trace::LogText(line).c_str());
}

}  // namespace

std::optional<GameKey> GameKeyOf(std::string_view key, bool shift, int& digit) {
    digit = 0;
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '5') {
        digit = key[0] - '0';
        return GameKey::Digit;
    }
    if (key == "F2") {
        return GameKey::StartCommand;
    }
    if (key == "F10") {
        return GameKey::MenuBar;
    }
    if (key == "ArrowRight" || key == "ArrowDown" || (key == "Tab" && !shift)) {
        return GameKey::Next;
    }
    if (key == "ArrowLeft" || key == "ArrowUp" || (key == "Tab" && shift)) {
        return GameKey::Previous;
    }
    if (key == " " || key == "Enter") {
        return GameKey::Choose;
    }
    return std::nullopt;
}

WebGame::WebGame(bool traced) : page_([this] { End(); }), waits_(page_, [this] { RefreshRing(); }) {
    Frontend* front = &waits_;
    if (traced) {
        tracing_ = std::make_unique<TracingFrontend>(waits_, TraceLine);
        front = tracing_.get();
    }
    announcing_ = std::make_unique<AnnouncingFrontend>(
        *front, [this]() -> const GameState& { return game_->State(); }, &announcer_,
        traced ? AnnouncingFrontend::TraceSink(TraceLine) : nullptr);
    front = announcing_.get();
    page_.ShowLoadedLooks();
    game_ = std::make_unique<Game>(*front);
    keys_ = std::make_unique<KeyboardRules>(*game_);
    game_->OnLoad();
    RefreshRing();
}

WebGame::~WebGame() {
    keys_.reset();
    game_.reset();
}

void WebGame::OnCommand(Command command) {
    if (ended_) {
        return;
    }
    switch (command) {
        case Command::Start:
            game_->OnStartCommand();
            break;
        case Command::Exit:
            game_->OnExitCommand();
            return;
        case Command::HowToPlay:
            game_->OnHowToPlay();
            break;
        case Command::Version:
            game_->OnVersion();
            break;
    }
    RefreshRing();
}

void WebGame::OnSettingsItem(SettingsMenu menu, int index) {
    if (ended_) {
        return;
    }
    game_->OnSettingsItem(menu, index);
    RefreshRing();
}

void WebGame::OnMenuItem(std::string_view id) {
    const std::pair<std::string_view, Command> commands[] = {
        {names::Of(Menu::Start), Command::Start},
        {names::Of(Menu::Exit), Command::Exit},
        {names::kHowToPlay, Command::HowToPlay},
        {names::kVersion, Command::Version},
    };
    for (const auto& [name, command] : commands) {
        if (id == name) {
            OnCommand(command);
            return;
        }
    }
    for (const SettingsMenu menu :
         {SettingsMenu::Faces, SettingsMenu::CardCount, SettingsMenu::Speed}) {
        for (int index = 0; index < ItemCount(menu); ++index) {
            if (id == std::string(names::Of(menu)) + std::to_string(index)) {
                OnSettingsItem(menu, index);
                return;
            }
        }
    }
}

void WebGame::OnPlaceClick(int position) {
    if (ended_) {
        return;
    }
    game_->OnPlaceClick(position);
    RefreshRing();
}

void WebGame::OnMouseDown() {
    if (ended_) {
        return;
    }
    const bool ring_shown = keys_->RingPlace().has_value();
    keys_->OnMouse();
    if (ring_shown) {
        RefreshRing();
    }
}

bool WebGame::OnKey(std::string_view key, bool shift, bool repeat) {
    int digit = 0;
    const std::optional<GameKey> game_key = GameKeyOf(key, shift, digit);
    if (!game_key) {
        return false;
    }
    if (ended_ || game_->Busy()) {
        return true;  // dropped, not kept for later
    }
    switch (keys_->OnKey(*game_key, digit, repeat)) {
        case KeyAnswer::Done:
            break;
        case KeyAnswer::StartCommand:
            // Does nothing while the command is disabled.
            game_->OnStartCommand();
            break;
        case KeyAnswer::OpenMenuBar:
            porukamin_page_toggle_menu_bar();
            return true;
    }
    RefreshRing();
    return true;
}

void WebGame::OnUnload() {
    End();
}

// 終了 and the page's end: the game stops at once, with nothing after it.
void WebGame::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    game_->OnUnload();
    porukamin_page_show_ring(0, 0);
    porukamin_page_show_ended();
}

void WebGame::RefreshRing() {
    if (!keys_ || ended_) {
        return;
    }
    keys_->Refresh();
    const std::optional<int> ring = keys_->RingPlace();
    porukamin_page_show_ring(ring.value_or(0), keys_->GuessAwaited() ? 1 : 0);
}

}  // namespace porukamin::web
