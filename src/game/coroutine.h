#pragma once

// The coroutine vocabulary of the play cycle, from the standard library's
// <coroutine> where it has one, and from the older <experimental/coroutine>
// where it has not (the libc++ that Emscripten ships with Debian 12).

#if __has_include(<coroutine>)
#include <coroutine>
namespace porukamin::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace porukamin::coro
#else
#include <experimental/coroutine>
namespace porukamin::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace porukamin::coro
#endif
