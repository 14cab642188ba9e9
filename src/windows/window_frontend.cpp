#include "windows/window_frontend.h"

#include <windows.h>

#include <utility>

#include "windows/control_ids.h"
#include "windows/cue_sound.h"
#include "windows/menu_bar.h"
#include "windows/message_window.h"
#include "windows/pause_timers.h"
#include "windows/table_layout.h"
#include "windows/table_view.h"

namespace porukamin::win {

namespace {

// Where a part of the table stands on the screen, from the layout: the
// same whether or not its window is made yet.
RECT OnScreen(HWND window, RECT r) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A message asks about the cards or follows what they show, and after a miss
// the player looks at the target to guess again: the box leaves the table
// places, the target and the prompt in sight (the prompt's place even while
// it is hidden, so that every box of a play stands in one place).
KeptInSight InSight(HWND window, const TableScale& scale) {
    const RECT first = OnScreen(window, scale.Place(static_cast<int>(TablePlace(1))));
    const RECT last = OnScreen(window, scale.Place(static_cast<int>(TablePlace(5))));
    return {
        {first.left, first.top, last.right, last.bottom},
        OnScreen(window, scale.Place(static_cast<int>(Place::Target))),
        OnScreen(window, scale.FromTwips(LabelRect(ids::kGuessPrompt))),
    };
}

}  // namespace

WindowFrontend::WindowFrontend(TableView& table, PauseTimers& timers, CueSound& sound,
                               const Catalog& texts)
    : table_(table), timers_(timers), sound_(sound), texts_(texts) {}

void WindowFrontend::SetPicture(Place place, Stock look) {
    table_.ShowPicture(place, look);
}

void WindowFrontend::SetCounterText(Counter counter, std::string_view text) {
    table_.SetLabelText(ids::Of(counter), text);
}

void WindowFrontend::SetPromptVisible(bool visible) {
    table_.ShowPrompt(visible);
}

void WindowFrontend::SetMenuEnabled(Menu menu, bool enabled) {
    EnableMenu(table_.Window(), menu, enabled);
}

void WindowFrontend::SetChecked(SettingsMenu array, int index, bool checked) {
    CheckItem(table_.Window(), array, index, checked);
}

void WindowFrontend::PlayCue(Cue cue) {
    sound_.Play(cue);
}

void WindowFrontend::StopSound() {
    sound_.Stop();
}

std::unique_ptr<PendingWait> WindowFrontend::StartPause(int ms, Resume resume) {
    // What the game changed is on the screen before the pause can end.
    table_.PaintNow();
    return timers_.StartPause(ms, std::move(resume));
}

std::unique_ptr<PendingWait> WindowFrontend::StartMessage(std::string_view text, Resume resume) {
    table_.PaintNow();
    return ShowMessage(table_.Window(), InSight(table_.Window(), table_.Scale()), texts_, text,
                       std::move(resume));
}

// The window closes once: a second request finds it closing, or gone.
void WindowFrontend::CloseWindow() {
    if (IsWindow(table_.Window())) {
        SendMessageW(table_.Window(), WM_CLOSE, 0, 0);
    }
}

}  // namespace porukamin::win
