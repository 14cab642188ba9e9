// The page's entry points: the page's script calls these for every event of
// the player's and of the browser's.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/looks.h"
#include "shared/message_placement.h"
#include "web/page_calls.h"
#include "web/page_markup.h"
#include "web/web_game.h"

namespace {

using porukamin::web::WebGame;

std::unique_ptr<WebGame>& TheGame() {
    static std::unique_ptr<WebGame> game;
    return game;
}

// The languages the player reads, as the page tells them.
std::vector<std::string> PlayersLanguages() {
    std::array<char, 1024> buffer{};
    porukamin_page_languages(buffer.data(), static_cast<int>(buffer.size()));
    std::vector<std::string> languages;
    std::string_view rest(buffer.data());
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        languages.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return languages;
}

}  // namespace

extern "C" {

// Starts a fresh game, as after loading; ends the one before first.
EMSCRIPTEN_KEEPALIVE void porukamin_start() {
    TheGame().reset();
    TheGame() = std::make_unique<WebGame>(porukamin_page_trace_wanted() != 0, PlayersLanguages());
}

// Input other than 終了 counts now: no chain runs and the game goes on.
EMSCRIPTEN_KEEPALIVE int porukamin_takes_input() {
    return TheGame() && TheGame()->TakesInput() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void porukamin_menu_item(const char* id) {
    if (TheGame()) {
        TheGame()->OnMenuItem(std::string_view(id));
    }
}

EMSCRIPTEN_KEEPALIVE void porukamin_place_click(int position) {
    if (TheGame()) {
        TheGame()->OnPlaceClick(position);
    }
}

EMSCRIPTEN_KEEPALIVE void porukamin_mouse_down() {
    if (TheGame()) {
        TheGame()->OnMouseDown();
    }
}

// A key that went down (KeyboardEvent.key, its modifiers and repeat flag),
// on the table or in the menu bar; returns what the page does with it
// (web::KeyOutcome).
EMSCRIPTEN_KEEPALIVE int porukamin_key(const char* key, int shift, int modified, int repeat,
                                       int in_menu_bar) {
    if (!TheGame()) {
        return static_cast<int>(porukamin::web::KeyOutcome::Browser);
    }
    return static_cast<int>(TheGame()->OnKey(std::string_view(key), shift != 0, modified != 0,
                                             repeat != 0, in_menu_bar != 0));
}

EMSCRIPTEN_KEEPALIVE void porukamin_wait_ended(int wait) {
    if (TheGame()) {
        TheGame()->OnWaitEnded(wait);
    }
}

// Where the message box of the given size stands, in the page's pixels: the
// room is the part of the page in view, the window, its card row, the
// target place and the prompt's place. Packed as y * 65536 + x. The page
// may hand any numbers: each is bounded before the placement adds them.
EMSCRIPTEN_KEEPALIVE int porukamin_message_corner(int width, int height, const int* room) {
    const auto rect = [room](int i) {
        return porukamin::Bounded(porukamin::Rect{room[i], room[i + 1], room[i + 2], room[i + 3]});
    };
    const porukamin::Point corner =
        porukamin::MessageBoxCorner(porukamin::Bounded(porukamin::Size{width, height}),
                                    {rect(0), rect(4), rect(8), rect(12), rect(16)});
    const auto clamped = [](int v) { return std::clamp(v, 0, 32767); };
    return clamped(corner.y) * 65536 + clamped(corner.x);
}

EMSCRIPTEN_KEEPALIVE void porukamin_unload() {
    if (TheGame()) {
        TheGame()->OnUnload();
    }
}

}  // extern "C"

int main() {
    for (int i = 0; i < porukamin::kStockCount; ++i) {
        const std::string art = porukamin::web::ArtFile(static_cast<porukamin::Stock>(i));
        if (!art.empty()) {
            porukamin_page_preload(art.c_str());
        }
    }
    for (int i = 0; i < porukamin::kCueCount; ++i) {
        porukamin_page_load_cue(
            std::string(porukamin::CueFileName(static_cast<porukamin::Cue>(i))).c_str());
    }
    porukamin_start();
    return 0;
}
