#pragma once

// The game core's view of the Qt window: pictures, captions, menus, sound,
// pauses, messages and the random source.

#include <array>
#include <functional>
#include <optional>

#include "game/frontend.h"
#include "shared/clock_random_frontend.h"

class QRect;
class QWidget;

namespace porukamin {

class CardLooks;
class Catalog;
class CuePlayer;
struct GameWindowControls;
struct KeptInSight;

class GameWindowFrontend final : public ClockRandomFrontend {
  public:
    // message_parent is the window the message boxes stand over; close_window
    // closes it. The boxes' titles and the places' names are catalog's.
    GameWindowFrontend(const GameWindowControls& controls, const CardLooks& looks, CuePlayer& sound,
                       QWidget& message_parent, const Catalog& catalog,
                       std::function<void()> close_window);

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

    // Gives every place its picture again, from looks rendered anew.
    void ShowPicturesAgain();

  private:
    QRect InParent(const QWidget& part) const;
    KeptInSight InSight() const;

    const GameWindowControls& controls_;
    const CardLooks& looks_;
    CuePlayer& sound_;
    QWidget& message_parent_;
    const Catalog& catalog_;
    std::function<void()> close_window_;
    std::array<std::optional<Stock>, 6> shown_;  // by Place
};

}  // namespace porukamin
