#include "windows/pause_timers.h"

#include <mmsystem.h>

#include <algorithm>
#include <utility>

#include "windows/late_libraries.h"

namespace porukamin::win {

namespace {

// Manual reset, so that looking at a timer leaves it signalled; the flag
// names are newer than some headers.
constexpr DWORD kManualReset = 0x00000001;     // CREATE_WAITABLE_TIMER_MANUAL_RESET
constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// A timer wakes the loop this long before the pause is over; the loop looks
// at the clock for the rest. A waitable timer may fire up to a millisecond
// late (a whole one under Wine); the rest costs a little work of the CPU.
constexpr LONGLONG kEarlyMicroseconds = 2000;

LONGLONG Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Sets the timer to fire after the given number of performance counter
// ticks (at least at once).
void Arm(HANDLE timer, LONGLONG ticks, LONGLONG frequency) {
    const LONGLONG hundreds_of_ns = std::max<LONGLONG>(ticks, 0) * 10'000'000 / frequency;
    LARGE_INTEGER due;
    due.QuadPart = -hundreds_of_ns;  // negative: relative to now
    SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
}

}  // namespace

class PauseTimers::Pause final : public PendingWait {
  public:
    Pause(PauseTimers& owner, HANDLE timer, LONGLONG deadline, Frontend::Resume resume)
        : owner_(owner), timer_(timer), deadline_(deadline), resume_(std::move(resume)) {}

    ~Pause() override {
        owner_.Remove(this);
        CancelWaitableTimer(timer_);
        CloseHandle(timer_);
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

    HANDLE Timer() const { return timer_; }
    LONGLONG Deadline() const { return deadline_; }
    Frontend::Resume TakeResume() { return std::move(resume_); }

  private:
    PauseTimers& owner_;
    HANDLE timer_;
    LONGLONG deadline_;
    Frontend::Resume resume_;
};

PauseTimers::PauseTimers() {
    QueryPerformanceFrequency(&frequency_);
}

PauseTimers::~PauseTimers() {
    if (raised_resolution_) {
        late::TimeEndPeriod(1);
    }
}

HANDLE PauseTimers::NewTimer() {
    if (high_resolution_) {
        HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kManualReset | kHighResolution,
                                              TIMER_ALL_ACCESS);
        if (timer != nullptr) {
            return timer;
        }
        // Not on this system: plain timers, with the system's timer
        // resolution raised while the program runs.
        high_resolution_ = false;
        raised_resolution_ = late::TimeBeginPeriod(1) == TIMERR_NOERROR;
    }
    return CreateWaitableTimerW(nullptr, TRUE, nullptr);
}

std::unique_ptr<PendingWait> PauseTimers::StartPause(int ms, Frontend::Resume resume) {
    const LONGLONG length = static_cast<LONGLONG>(std::max(ms, 0)) * frequency_.QuadPart / 1000;
    HANDLE timer = NewTimer();
    auto pause = std::make_unique<Pause>(*this, timer, Now() + length, std::move(resume));
    Arm(timer, length - EarlyTicks(), frequency_.QuadPart);
    pauses_.push_back(pause.get());
    return pause;
}

void PauseTimers::Remove(Pause* pause) {
    pauses_.erase(std::remove(pauses_.begin(), pauses_.end(), pause), pauses_.end());
}

bool PauseTimers::FireIfDue(Pause* pause) {
    const LONGLONG left = pause->Deadline() - Now();
    if (left > EarlyTicks()) {
        Arm(pause->Timer(), left - EarlyTicks(), frequency_.QuadPart);
        return false;
    }
    if (left > 0) {
        // The last stretch: the timer stays signalled, so the loop looks
        // again at once, going on with the window's messages meanwhile.
        return false;
    }
    Remove(pause);
    // The game goes on inside resume and may destroy this pause; nothing of
    // it is touched afterwards.
    const Frontend::Resume resume = pause->TakeResume();
    if (resume) {
        resume();
    }
    return true;
}

void PauseTimers::FireDue() {
    // A resume may start or end other pauses: look again after each one.
    for (bool fired = true; fired;) {
        fired = false;
        for (Pause* pause : pauses_) {
            if (WaitForSingleObject(pause->Timer(), 0) == WAIT_OBJECT_0) {
                fired = FireIfDue(pause);
                if (fired) {
                    break;
                }
            }
        }
    }
}

LONGLONG PauseTimers::EarlyTicks() const {
    return frequency_.QuadPart * kEarlyMicroseconds / 1'000'000;
}

bool PauseTimers::AnyFired() const {
    return std::any_of(pauses_.begin(), pauses_.end(), [](const Pause* pause) {
        return WaitForSingleObject(pause->Timer(), 0) == WAIT_OBJECT_0;
    });
}

void PauseTimers::CollectTimers(std::vector<HANDLE>& timers) const {
    timers.clear();
    for (const Pause* pause : pauses_) {
        timers.push_back(pause->Timer());
    }
}

}  // namespace porukamin::win
