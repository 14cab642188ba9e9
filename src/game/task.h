#pragma once

// A minimal coroutine task for the play cycle.
//
// A Task starts suspended and owns its frame: destroying the Task destroys the
// frame, and with it every awaiter the frame holds, which cancels whatever the
// coroutine was waiting on. Awaiting a Task runs it and resumes the awaiting
// coroutine when it finishes (symmetric transfer, so deep chains do not grow
// the stack). An exception inside a task is kept and rethrown to whoever
// awaits it.

#include <exception>
#include <utility>

#include "game/coroutine.h"

namespace porukamin {

class [[nodiscard]] Task {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle finished) const noexcept {
            return finished.promise().continuation;
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        coro::coroutine_handle<> continuation = coro::noop_coroutine();
        std::exception_ptr error;

        Task get_return_object() { return Task{Handle::from_promise(*this)}; }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> parent) const noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child.promise().error) {
                std::rethrow_exception(child.promise().error);
            }
        }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // Runs a top-level task up to its first suspension.
    void Start() {
        if (handle_ && !handle_.done()) {
            handle_.resume();
        }
    }

    bool Done() const { return !handle_ || handle_.done(); }
    bool Failed() const { return handle_ && handle_.done() && handle_.promise().error; }
    void RethrowIfFailed() const {
        if (Failed()) {
            std::rethrow_exception(handle_.promise().error);
        }
    }

    // Destroys the frame; whatever it waited on is cancelled.
    void Reset() {
        if (handle_) {
            std::exchange(handle_, {}).destroy();
        }
    }

    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  private:
    explicit Task(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace porukamin
