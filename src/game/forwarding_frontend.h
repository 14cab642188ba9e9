#pragma once

// A front end that hands every call on to another one. Derive from it to
// look at a few of the calls on their way and leave the rest as they are.

#include <utility>

#include "game/frontend.h"

namespace porukamin {

class ForwardingFrontend : public Frontend {
  public:
    explicit ForwardingFrontend(Frontend& inner) : inner_(inner) {}

    void SetPicture(Place place, Stock look) override { inner_.SetPicture(place, look); }
    void SetCounterText(Counter counter, std::string_view text) override {
        inner_.SetCounterText(counter, text);
    }
    void SetPromptVisible(bool visible) override { inner_.SetPromptVisible(visible); }
    void SetMenuEnabled(Menu menu, bool enabled) override { inner_.SetMenuEnabled(menu, enabled); }
    void SetChecked(SettingsMenu menu, int index, bool checked) override {
        inner_.SetChecked(menu, index, checked);
    }
    void PlayCue(Cue cue) override { inner_.PlayCue(cue); }
    void StopSound() override { inner_.StopSound(); }
    std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) override {
        return inner_.StartPause(ms, std::move(resume));
    }
    std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) override {
        return inner_.StartMessage(text, std::move(resume));
    }
    void Reseed() override { inner_.Reseed(); }
    double NextRandom() override { return inner_.NextRandom(); }
    void CloseWindow() override { inner_.CloseWindow(); }

  protected:
    Frontend& Inner() { return inner_; }

  private:
    Frontend& inner_;
};

}  // namespace porukamin
