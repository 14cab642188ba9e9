#pragma once

// Awaiters for the two things the play cycle waits on: a pause and a message
// the player must close. Each holds the front end's pending wait in the
// coroutine frame, so destroying the frame cancels the wait.

#include <coroutine>
#include <memory>
#include <string>

#include "game/frontend.h"

namespace porukamin {

struct PauseAwaiter {
    Frontend& frontend;
    int milliseconds;
    std::unique_ptr<PendingWait> pending;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        pending = frontend.StartPause(milliseconds, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

struct MessageAwaiter {
    Frontend& frontend;
    std::string text;
    std::unique_ptr<PendingWait> pending;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        pending = frontend.StartMessage(text, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace porukamin
