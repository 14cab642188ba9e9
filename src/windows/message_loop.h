#pragma once

// The program's message loop: it waits on the window's messages and on the
// pauses' timers at once, ends each pause whose time is up, and hands every
// message to a filter before it is dispatched.

#include <windows.h>

#include <functional>

namespace porukamin::win {

class PauseTimers;

// Takes a message before it is dispatched; true when it was handled (or
// dropped) and must not be dispatched.
using MessageFilter = std::function<bool(MSG& message)>;

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop(PauseTimers& timers, const MessageFilter& filter);

}  // namespace porukamin::win
