#pragma once
// The coroutine library under one name. The browser build's libc++ (13) has it only as
// <experimental/coroutine>, which the compiler also accepts for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace eng::co
#endif
