#pragma once
// The one place for what differs between the standard libraries the game is built with:
// libstdc++ on the desktop and emscripten's libc++ in the browser, whose coroutine support
// still lives in <experimental/coroutine>. Code uses the names below, never the headers.
// (Its other gaps, floating-point from_chars/to_chars, are covered by engine/core/numbers.h.)

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#endif
