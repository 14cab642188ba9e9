#pragma once

// Awaiters for the two things the play cycle waits on: a pause and a message
// the player must close. Each holds the front end's pending wait in the
// coroutine frame, so destroying the frame cancels the wait.
//
// A front end may end a wait before StartPause or StartMessage has returned
// (a blocking message box, a pause of no length): the awaiter then does not
// suspend at all and the chain goes on at once, in the same call.

#include <memory>
#include <string>

#include "game/coroutine.h"
#include "game/frontend.h"

namespace porukamin {

// Where a wait stands, as its awaiter sees it.
enum class WaitPhase {
    Starting,    // the front end is being asked for the wait
    EndedEarly,  // the front end ended it before it was fully asked for
    Suspended,   // the chain waits for the front end's call
    Resumed,     // the front end called back; the chain went on
};

// What both awaiters share: asking the front end, and taking its call back
// whenever it comes.
class WaitAwaiter {
  public:
    explicit WaitAwaiter(Frontend& frontend) : frontend_(frontend) {}

    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}

  protected:
    // Asks for the wait through start (which gets the resume callback) and
    // says whether the chain must suspend.
    template <typename StartWait>
    bool Suspend(coro::coroutine_handle<> waiting, StartWait start) {
        phase_ = WaitPhase::Starting;
        pending_ = start(frontend_, [this, waiting] { Ended(waiting); });
        if (phase_ == WaitPhase::EndedEarly) {
            return false;
        }
        phase_ = WaitPhase::Suspended;
        return true;
    }

  private:
    void Ended(coro::coroutine_handle<> waiting) {
        switch (phase_) {
            case WaitPhase::Starting:
                phase_ = WaitPhase::EndedEarly;
                return;
            case WaitPhase::Suspended:
                phase_ = WaitPhase::Resumed;
                waiting.resume();
                return;
            case WaitPhase::EndedEarly:
            case WaitPhase::Resumed:
                return;  // a second call: the chain has gone on already
        }
    }

    Frontend& frontend_;
    WaitPhase phase_ = WaitPhase::Starting;
    std::unique_ptr<PendingWait> pending_;
};

class PauseAwaiter : public WaitAwaiter {
  public:
    PauseAwaiter(Frontend& frontend, int milliseconds)
        : WaitAwaiter(frontend), milliseconds_(milliseconds) {}

    bool await_suspend(coro::coroutine_handle<> waiting) {
        return Suspend(waiting, [this](Frontend& frontend, Frontend::Resume resume) {
            return frontend.StartPause(milliseconds_, std::move(resume));
        });
    }

  private:
    int milliseconds_;
};

class MessageAwaiter : public WaitAwaiter {
  public:
    MessageAwaiter(Frontend& frontend, std::string text)
        : WaitAwaiter(frontend), text_(std::move(text)) {}

    bool await_suspend(coro::coroutine_handle<> waiting) {
        return Suspend(waiting, [this](Frontend& frontend, Frontend::Resume resume) {
            return frontend.StartMessage(text_, std::move(resume));
        });
    }

  private:
    std::string text_;
};

}  // namespace porukamin
