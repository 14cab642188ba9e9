#pragma once

// The game's pauses on waitable timers, which the program's message loop
// (message_loop.h) waits on beside the window's messages. A pause ends from
// the loop, never from inside StartPause.
//
// A high-resolution waitable timer (Windows 10 1803 and later) wakes the
// loop within a fraction of a millisecond; where there is none, a plain
// waitable timer with the system's timer resolution raised to 1 ms. The
// timer fires 2 ms before the pause's end, measured on the performance
// counter; the loop keeps looking at the counter for the rest, handling
// the window's messages meanwhile.
//
// The system's own modal loops (a menu being walked, the window being
// moved) do not run this loop: the window calls FireDue() from a WM_TIMER
// meanwhile, so that no pause stalls.

#include <windows.h>

#include <memory>
#include <vector>

#include "game/frontend.h"

namespace porukamin::win {

class PauseTimers {
  public:
    PauseTimers();
    ~PauseTimers();
    PauseTimers(const PauseTimers&) = delete;
    PauseTimers& operator=(const PauseTimers&) = delete;

    // A pause of ms milliseconds; resume is called from the loop once it is
    // over, unless the returned wait was destroyed first.
    std::unique_ptr<PendingWait> StartPause(int ms, Frontend::Resume resume);

    // Whether a pause is running.
    bool Pending() const { return !pauses_.empty(); }

    // Ends every pause whose time is up, calling its resume.
    void FireDue();

    // The timers of the running pauses, for the loop to wait on.
    void CollectTimers(std::vector<HANDLE>& timers) const;
    // Whether a pause's timer has fired.
    bool AnyFired() const;

    // Whether the timers are high-resolution ones (for the record).
    bool HighResolution() const { return high_resolution_; }

    class Pause;

  private:
    friend class Pause;

    HANDLE NewTimer();
    void Remove(Pause* pause);
    // Ends the pause if its time is up; true when it did.
    bool FireIfDue(Pause* pause);
    // How long before its end a pause's timer fires.
    LONGLONG EarlyTicks() const;

    std::vector<Pause*> pauses_;  // the running pauses, in the order they began
    LARGE_INTEGER frequency_{};
    bool high_resolution_ = true;
    bool raised_resolution_ = false;
};

}  // namespace porukamin::win
