#pragma once

// The game's front end on the page: pictures, labels and menus through the
// page's script, pauses from the browser's timers, messages in the page's
// message box, the cues through Web Audio. The page calls WaitEnded from its
// event loop when a timer fires or the box is closed.

#include <functional>
#include <map>

#include "game/catalog.h"
#include "game/frontend.h"
#include "shared/clock_random.h"

namespace porukamin::web {

class WebFrontend final : public Frontend {
  public:
    // The places' names are in the catalog's language.
    WebFrontend(const Catalog& catalog, std::function<void()> close_window);
    ~WebFrontend() override;
    WebFrontend(const WebFrontend&) = delete;
    WebFrontend& operator=(const WebFrontend&) = delete;

    void SetPicture(Place place, Stock look) override;
    void SetCounterText(Counter counter, std::string_view text) override;
    void SetPromptVisible(bool visible) override;
    void SetMenuEnabled(Menu menu, bool enabled) override;
    void SetChecked(SettingsMenu array, int index, bool checked) override;
    void PlayCue(Cue cue) override;
    void StopSound() override;
    std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) override;
    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override;
    void Reseed() override;
    double NextRandom() override;
    void CloseWindow() override;

    // The page's timer or box of this wait is done.
    void WaitEnded(int wait);

    // Every place, label and menu as the page shows them at load.
    void ShowLoadedLooks();
    // Every text of the page in the catalog's language.
    void ShowTexts();

  private:
    class PageWait;

    int Register(Resume resume);
    void Forget(int wait);

    const Catalog& catalog_;
    std::function<void()> close_window_;
    ClockRandom random_;
    std::map<int, Resume> waiting_;
    int next_wait_ = 1;
};

}  // namespace porukamin::web
