/*
 * Implements the extern "C" page functions by writing into one FakePage shared by the whole
 * process instead of drawing in a browser. Most of them add their name to calls and then store
 * what they were given, so a test can check the order of calls as well as the state they left. No
 * time passes here: an open message or a pause just stays until TakeNextWait takes it off or a
 * cancel removes it. The state outlives a test, so ResetPage has to run before a game that should
 * meet a blank page.
 */
#include "fake_page.h"

#include "web/page_calls.h"

namespace porukamin::testing {

namespace {

FakePage& Instance() {
    static FakePage page;
    return page;
}

}  // namespace

FakePage& Page() {
    return Instance();
}

void ResetPage() {
    // Assigns over the same object, so a reference from Page() stays valid, though iterators into
    // its containers do not.
    Instance() = FakePage{};
}

std::optional<int> FakePage::TakeNextWait() {
    if (message) {
        const int wait = *message;
        message.reset();
        return wait;
    }
    if (pauses.empty()) {
        return std::nullopt;
    }
    // The map is sorted by wait number, so the lowest number goes first and its ms is not looked
    // at: with {4: 850, 7: 100} this returns 4.
    const int wait = pauses.begin()->first;
    pauses.erase(pauses.begin());
    return wait;
}

bool FakePage::ShowsTheSameAs(const FakePage& other) const {
    // Only what is listed here counts. Open pauses, the message, language, title and attributes
    // are left out, so a test that cares about them checks them itself.
    return art == other.art && names == other.names && texts == other.texts &&
           enabled == other.enabled && checked == other.checked &&
           prompt_visible == other.prompt_visible && ring == other.ring;
}

}  // namespace porukamin::testing

using porukamin::testing::Page;

extern "C" {

void porukamin_page_set_picture(int place, const char* art, const char* name) {
    Page().calls.push_back("set_picture");
    Page().art[place] = art;
    Page().names[place] = name;
}
void porukamin_page_set_text(const char* id, const char* text) {
    Page().calls.push_back("set_text");
    Page().texts[id] = text;
}
void porukamin_page_show_text(const char* id, const char* attribute, const char* text) {
    Page().calls.push_back("show_text");
    // An empty attribute name means the element's own text, which lands in the same map as
    // set_text; otherwise the pair of id and attribute name is the key.
    if (*attribute == '\0') {
        Page().texts[id] = text;
    } else {
        Page().attributes[{id, attribute}] = text;
    }
}
void porukamin_page_show_language(const char* language, const char* title) {
    Page().calls.push_back("show_language");
    Page().language = language;
    Page().title = title;
}
void porukamin_page_languages(char* buffer, int size) {
    // Writes just the terminator, and nothing at all when the buffer has no room for it.
    if (size > 0) {
        buffer[0] = '\0';
    }
}
void porukamin_page_set_prompt_visible(int visible) {
    Page().calls.push_back("set_prompt_visible");
    Page().prompt_visible = visible != 0;
}
void porukamin_page_set_enabled(const char* id, int enabled) {
    Page().calls.push_back("set_enabled");
    Page().enabled[id] = enabled != 0;
}
void porukamin_page_set_checked(const char* id, int checked) {
    Page().calls.push_back("set_checked");
    Page().checked[id] = checked != 0;
}
void porukamin_page_play_cue(const char* file) {
    Page().calls.push_back("play_cue");
    Page().cues.emplace_back(file);
}
void porukamin_page_stop_sound() {
    Page().calls.push_back("stop_sound");
    Page().cues.emplace_back("stop");
}
void porukamin_page_start_pause(int wait, int ms) {
    Page().calls.push_back("start_pause");
    // A wait number that is already running gets the new ms and stays one entry.
    Page().pauses[wait] = ms;
}
void porukamin_page_open_message(int wait, const char* text) {
    Page().calls.push_back("open_message");
    // There is one slot, so opening another message replaces the wait of the first.
    Page().message = wait;
    Page().message_text = text;
}
void porukamin_page_cancel_wait(int wait) {
    Page().calls.push_back("cancel_wait");
    // The number may belong to a pause or to the message, so both are tried. An empty optional
    // equals no int, and an unknown number changes nothing but calls.
    Page().pauses.erase(wait);
    if (Page().message == wait) {
        Page().message.reset();
    }
}
void porukamin_page_show_ring(int position, int /*guess_awaited*/) {
    // Not added to calls, so a test that expects calls to stay empty does not notice a change of
    // the ring.
    Page().ring = position;
}
void porukamin_page_toggle_menu_bar() {
    Page().calls.push_back("toggle_menu_bar");
    ++Page().menu_bar_toggles;
}
void porukamin_page_show_ended() {
    Page().calls.push_back("show_ended");
    Page().ended = true;
}
void porukamin_page_preload(const char* /*art*/) {}
void porukamin_page_load_cue(const char* /*file*/) {}
void porukamin_page_announce(const char* text) {
    Page().announced.emplace_back(text);
}
void porukamin_page_withdraw_announcement() {
    Page().announced.emplace_back();
}
void porukamin_page_trace(const char* line) {
    Page().trace.emplace_back(line);
}
int porukamin_page_trace_wanted() {
    return Page().trace_wanted ? 1 : 0;
}
}
