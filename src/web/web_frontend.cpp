/*
 * Carries the game's calls over to the page's script, turning enums into the numbers or control
 * names the page knows and string views into null-terminated strings. Pauses and messages share
 * one table, keyed by a number: the page is given the number and hands it back through WaitEnded,
 * which runs the resume stored under it. Destroying the PageWait handed to the caller takes the
 * entry out instead and cancels the wait in the page.
 */
#include "web/web_frontend.h"

#include <string>
#include <utility>

#include "game/texts.h"
#include "shared/control_names.h"
#include "shared/place_names.h"
#include "web/page_calls.h"
#include "web/page_markup.h"

namespace porukamin::web {

// A timer or box of the page; destroying it cancels it, and its resume is
// then never called.
class WebFrontend::PageWait final : public PendingWait {
  public:
    PageWait(WebFrontend& owner, int wait) : owner_(owner), wait_(wait) {}
    // Harmless after the wait has ended: its entry is already gone, so Forget finds nothing to
    // cancel.
    ~PageWait() override { owner_.Forget(wait_); }
    PageWait(const PageWait&) = delete;
    PageWait& operator=(const PageWait&) = delete;

  private:
    // A plain reference, so the front end must outlive each PageWait it hands out.
    WebFrontend& owner_;
    int wait_;
};

WebFrontend::WebFrontend(const Catalog& catalog, std::function<void()> close_window)
    : catalog_(catalog), close_window_(std::move(close_window)) {}

WebFrontend::~WebFrontend() {
    // Only the page's side is cancelled here; the resumes still in the table are destroyed without
    // being called.
    for (const auto& [wait, resume] : waiting_) {
        porukamin_page_cancel_wait(wait);
    }
}

void WebFrontend::SetPicture(Place place, Stock look) {
    porukamin_page_set_picture(static_cast<int>(place), ArtFile(look).c_str(),
                               PlaceAccessibleName(catalog_, place, look).c_str());
}

void WebFrontend::SetCounterText(Counter counter, std::string_view text) {
    porukamin_page_set_text(std::string(names::Of(counter)).c_str(), std::string(text).c_str());
}

void WebFrontend::SetPromptVisible(bool visible) {
    porukamin_page_set_prompt_visible(visible ? 1 : 0);
}

void WebFrontend::SetMenuEnabled(Menu menu, bool enabled) {
    porukamin_page_set_enabled(std::string(names::Of(menu)).c_str(), enabled ? 1 : 0);
}

void WebFrontend::SetChecked(SettingsMenu array, int index, bool checked) {
    // The id below is the array's name followed by the index, so an index out of range would name
    // an item the menu doesn't have.
    if (index < 0 || index >= ItemCount(array)) {
        return;
    }
    const std::string id = std::string(names::Of(array)) + std::to_string(index);
    porukamin_page_set_checked(id.c_str(), checked ? 1 : 0);
}

void WebFrontend::PlayCue(Cue cue) {
    porukamin_page_play_cue(std::string(CueFileName(cue)).c_str());
}

void WebFrontend::StopSound() {
    porukamin_page_stop_sound();
}

std::unique_ptr<PendingWait> WebFrontend::StartPause(int ms, Resume resume) {
    // Registered before the page hears of it, so the number is in the table by the time the page
    // can report it.
    const int wait = Register(std::move(resume));
    porukamin_page_start_pause(wait, ms);
    return std::make_unique<PageWait>(*this, wait);
}

std::unique_ptr<PendingWait> WebFrontend::StartMessage(std::string_view text, Resume resume) {
    const int wait = Register(std::move(resume));
    porukamin_page_open_message(wait, std::string(text).c_str());
    return std::make_unique<PageWait>(*this, wait);
}

void WebFrontend::Reseed() {
    random_.Reseed();
}

double WebFrontend::NextRandom() {
    return random_.Next();
}

void WebFrontend::CloseWindow() {
    close_window_();
}

int WebFrontend::Register(Resume resume) {
    // Numbers count up from 1 and are not handed out again, so a late report of an old wait can't
    // run the resume of a newer one.
    const int wait = next_wait_++;
    waiting_.emplace(wait, std::move(resume));
    return wait;
}

void WebFrontend::Forget(int wait) {
    // erase returns 0 for a wait that has ended, and the page is then not told to cancel it.
    if (waiting_.erase(wait) > 0) {
        porukamin_page_cancel_wait(wait);
    }
}

// The chain goes on inside resume and may destroy this wait's PageWait
// there: the entry is gone before it runs.
void WebFrontend::WaitEnded(int wait) {
    const auto found = waiting_.find(wait);
    // The wait was cancelled or has already ended; a report of it is ignored.
    if (found == waiting_.end()) {
        return;
    }
    // Moved into a local so that the function being run outlives its table entry, whatever resume
    // starts or cancels meanwhile.
    Resume resume = std::move(found->second);
    waiting_.erase(found);
    resume();
}

void WebFrontend::ShowLoadedLooks() {
    SetPicture(Place::Target, Stock::EmptyTarget);
    for (int k = 1; k <= 5; ++k) {
        SetPicture(TablePlace(k), Stock::EmptyTablePlace);
    }
    SetCounterText(Counter::FirstTryFinds, "");
    SetCounterText(Counter::Plays, "");
    for (const Menu menu :
         {Menu::Start, Menu::Exit, Menu::FaceSet, Menu::CardCount, Menu::Speed, Menu::Help}) {
        SetMenuEnabled(menu, true);
    }
    for (const SettingsMenu menu :
         {SettingsMenu::Faces, SettingsMenu::CardCount, SettingsMenu::Speed}) {
        for (int index = 0; index < ItemCount(menu); ++index) {
            // Checks the first item of each settings menu and clears the others.
            SetChecked(menu, index, index == 0);
        }
    }
}

void WebFrontend::ShowTexts() {
    for (const PageText& text : PageTexts(catalog_)) {
        porukamin_page_show_text(text.id.c_str(), text.attribute.c_str(), text.text.c_str());
    }
    const std::string language(catalog_.Language());
    porukamin_page_show_language(language.c_str(), catalog_.Text(texts::kProgramName).c_str());
}

}  // namespace porukamin::web
