#include "windows/window_frontend.h"

#include <windows.h>

#include <utility>

#include "windows/control_ids.h"
#include "windows/cue_sound.h"
#include "windows/game_window.h"
#include "windows/message_window.h"
#include "windows/pause_timers.h"

namespace porukamin::win {

namespace {

RECT ControlOnScreen(HWND window, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(window, id), &r);
    return r;
}

// A message asks about the cards or follows what they show, and after a miss
// the player looks at the target to guess again: the box leaves the table
// places, the target and the prompt in sight (the prompt's place even while
// it is hidden, so that every box of a play stands in one place).
KeptInSight InSight(HWND window) {
    const RECT first = ControlOnScreen(window, ids::Of(TablePlace(1)));
    const RECT last = ControlOnScreen(window, ids::Of(TablePlace(5)));
    return {
        {first.left, first.top, last.right, last.bottom},
        ControlOnScreen(window, ids::Of(Place::Target)),
        ControlOnScreen(window, ids::kPrompt),
    };
}

}  // namespace

WindowFrontend::WindowFrontend(GameWindow& window, PauseTimers& timers, CueSound& sound)
    : window_(window), timers_(timers), sound_(sound) {}

void WindowFrontend::SetPicture(Place place, Stock look) {
    window_.ShowPicture(place, look);
}

void WindowFrontend::SetCounterText(Counter counter, std::string_view text) {
    window_.SetLabelText(ids::Of(counter), text);
}

void WindowFrontend::SetPromptVisible(bool visible) {
    window_.ShowPrompt(visible);
}

// The menu bar's entries stand in the order of Menu.
void WindowFrontend::SetMenuEnabled(Menu menu, bool enabled) {
    HMENU bar = GetMenu(window_.Handle());
    EnableMenuItem(bar, static_cast<UINT>(menu),
                   MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(window_.Handle());
}

void WindowFrontend::SetChecked(SettingsMenu array, int index, bool checked) {
    if (index < 0 || index >= ItemCount(array)) {
        return;
    }
    CheckMenuItem(GetMenu(window_.Handle()), static_cast<UINT>(ids::Of(array, index)),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void WindowFrontend::PlayCue(Cue cue) {
    sound_.Play(cue);
}

void WindowFrontend::StopSound() {
    sound_.Stop();
}

std::unique_ptr<PendingWait> WindowFrontend::StartPause(int ms, Resume resume) {
    // What the game changed is on the screen before the pause can end.
    window_.PaintNow();
    return timers_.StartPause(ms, std::move(resume));
}

std::unique_ptr<PendingWait> WindowFrontend::StartMessage(std::string_view text, Resume resume) {
    window_.PaintNow();
    return ShowMessage(window_.Handle(), InSight(window_.Handle()), text, std::move(resume));
}

void WindowFrontend::Reseed() {
    random_.Reseed();
}

double WindowFrontend::NextRandom() {
    return random_.Next();
}

void WindowFrontend::CloseWindow() {
    window_.Close();
}

}  // namespace porukamin::win
