#pragma once

// The game core's view of the Windows program: pictures, captions, menus,
// sound, pauses, messages and the random source. It draws on the table
// and the menu bar of the game window, and asks the window to close.

#include "game/catalog.h"
#include "game/frontend.h"
#include "shared/clock_random_frontend.h"

namespace porukamin::win {

class CueSound;
class PauseTimers;
class TableView;

class WindowFrontend final : public ClockRandomFrontend {
  public:
    // Its boxes speak the catalog's language.
    WindowFrontend(TableView& table, PauseTimers& timers, CueSound& sound, const Catalog& texts);

    void SetPicture(Place place, Stock look) override;
    void SetCounterText(Counter counter, std::string_view text) override;
    void SetPromptVisible(bool visible) override;
    void SetMenuEnabled(Menu menu, bool enabled) override;
    void SetChecked(SettingsMenu array, int index, bool checked) override;

    void PlayCue(Cue cue) override;
    void StopSound() override;

    std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) override;
    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override;

    void CloseWindow() override;

  private:
    TableView& table_;
    PauseTimers& timers_;
    CueSound& sound_;
    const Catalog& texts_;
};

}  // namespace porukamin::win
