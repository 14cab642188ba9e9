#pragma once

// A front end that hands every call on to another one and writes one trace
// line for it to a sink first. The window uses it to log what the game does
// when its log category is switched on; nothing is traced otherwise.

#include <functional>

#include "game/frontend.h"

namespace porukamin {

class TracingFrontend : public Frontend {
  public:
    using Sink = std::function<void(const std::string& line)>;

    TracingFrontend(Frontend& inner, Sink sink);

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

  private:
    Frontend& inner_;
    Sink sink_;
};

}  // namespace porukamin
