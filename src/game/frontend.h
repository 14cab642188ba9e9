#pragma once

// The one interface between the game core and everything around it: the
// window, the sound, the clock, the message boxes and the random source.
// Each front end implements it (the Qt window, the Windows program, the web
// page); a test replaces it with a recorder.

#include <functional>
#include <memory>
#include <string_view>

#include "game/looks.h"

namespace porukamin {

// Something the front end is waiting on for the core (a pause or an open
// message). Destroying it cancels the wait: the resume callback is then
// never called.
class PendingWait {
  public:
    virtual ~PendingWait() = default;
};

class Frontend {
  public:
    using Resume = std::function<void()>;

    virtual ~Frontend() = default;

    // The place takes over the picture of a stored look. Must be on the
    // screen before the pause that follows it ends.
    virtual void SetPicture(Place place, Stock look) = 0;
    virtual void SetCounterText(Counter counter, std::string_view text) = 0;
    virtual void SetPromptVisible(bool visible) = 0;
    virtual void SetMenuEnabled(Menu menu, bool enabled) = 0;
    virtual void SetChecked(SettingsMenu array, int index, bool checked) = 0;

    // Starts the cue and returns at once; a new cue cuts the one playing.
    virtual void PlayCue(Cue cue) = 0;
    virtual void StopSound() = 0;

    // The two waits. Each calls resume at most once: when the pause is over
    // or the player closed the box, normally later from the event loop. A
    // front end may also call it before returning (a box that blocks until
    // it is closed, a pause of no length): the game then goes on at once,
    // inside the call. It must never call resume once the returned
    // PendingWait is destroyed, and may return nullptr when it has nothing
    // left to cancel.

    // Pauses for ms milliseconds.
    virtual std::unique_ptr<PendingWait> StartPause(int ms, Resume resume) = 0;
    // Shows a message box (one OK button, the game's title). Line breaks in
    // text are "\r\n".
    virtual std::unique_ptr<PendingWait> StartMessage(std::string_view text, Resume resume) = 0;

    // Re-seeds the random source from the clock.
    virtual void Reseed() = 0;
    // The next value of the random source, uniform in [0, 1).
    virtual double NextRandom() = 0;

    // Asks the window to close. Has no further effect while it is closing.
    virtual void CloseWindow() = 0;
};

}  // namespace porukamin
