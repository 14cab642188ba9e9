/*
 * Translates the page's events into the midend's terms and its verdicts back into what the page
 * should do with a key. Events go straight to the midend, which decides whether they count, while
 * keys first pass through GameKeyOf and stay with the browser if the game has no use for them.
 * Both ways of stopping, the game's own close and the page's unload, meet in End.
 */
#include "web/web_game.h"

#include <string>

#include "shared/builtin_catalogs.h"
#include "shared/trace_lines.h"
#include "web/page_calls.h"

namespace porukamin::web {

namespace {

// One console line per call.
void TraceLine(const std::string& line) {
    porukamin_page_trace(trace::LogText(line).c_str());
}

}  // namespace

// Ctrl, Alt or Meta rules a key out before anything else is looked at; Shift matters only for Tab,
// where it reverses the direction. digit is 0 unless the result is Digit: "3" gives '3' - '0' = 3,
// while "6" is no key of the game.
std::optional<GameKey> GameKeyOf(std::string_view key, bool shift, bool modified, int& digit) {
    digit = 0;
    if (modified) {
        return std::nullopt;
    }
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
    if (key == "Escape") {
        return GameKey::Dismiss;
    }
    return std::nullopt;
}

// Members are built in the order the class declares them, so the catalog exists before the page
// and the midend that refer to it. The close callback reaches midend_ through End, so it must not
// run before midend_ is built. Load comes last, so that what it shows isn't overwritten by the
// loaded looks.
WebGame::WebGame(bool traced, const std::vector<std::string>& languages)
    : catalog_(BuiltinCatalogFor(languages)),
      page_(*catalog_, [this] { End(); }),
      midend_(
          page_, [this] { ShowRing(); },
          traced ? Midend::TraceSink(TraceLine) : Midend::TraceSink(), &announcer_, *catalog_) {
    page_.ShowTexts();
    page_.ShowLoadedLooks();
    midend_.Load();
}

WebGame::~WebGame() = default;

void WebGame::OnMenuItem(std::string_view id) {
    if (const std::optional<MenuCommand> command = CommandNamed(id)) {
        midend_.Command(*command);
    }
}

void WebGame::OnPlaceClick(int position) {
    midend_.PlaceClick(position);
}

void WebGame::OnMouseDown() {
    midend_.PointerDown();
}

KeyOutcome WebGame::OnKey(std::string_view key, bool shift, bool modified, bool repeat,
                          bool in_menu_bar) {
    int digit = 0;
    const std::optional<GameKey> game_key = GameKeyOf(key, shift, modified, digit);
    if (!game_key) {
        return KeyOutcome::Browser;
    }
    const KeyPress press{*game_key, digit, repeat,
                         in_menu_bar ? KeyPress::Where::MenuBar : KeyPress::Where::Table};
    switch (midend_.Key(press)) {
        case Verdict::Pass:
            return KeyOutcome::Browser;
        // A dropped key is still kept from the browser, so it neither plays nor scrolls the page.
        case Verdict::Drop:
        case Verdict::Done:
            return KeyOutcome::Taken;
        case Verdict::OpenMenuBar:
            porukamin_page_toggle_menu_bar();
            return KeyOutcome::Taken;
        case Verdict::AnswerMessage:
            return KeyOutcome::AnswerMessage;
    }
    return KeyOutcome::Taken;
}

void WebGame::OnUnload() {
    End();
}

// 終了 and the page's end: the game stops at once, with nothing after it.
void WebGame::End() {
    // A page unloaded after the game has closed comes here again and must change nothing.
    if (midend_.Closed()) {
        return;
    }
    midend_.Close();
    porukamin_page_show_ring(0, 0);
    porukamin_page_show_ended();
}

void WebGame::ShowRing() {
    const std::optional<int> ring = midend_.RingPlace();
    // No ring is sent as place 0, the same value End uses to take the ring away.
    porukamin_page_show_ring(ring.value_or(0), midend_.GuessAwaited() ? 1 : 0);
}

}  // namespace porukamin::web
