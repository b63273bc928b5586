// Waiting on the GUI thread without freezing the window.
//
// The printer exchanges read as straight-line code: write, wait 100 ms, read.
// On the GUI thread such a wait must keep the window painting and keep serving
// the workers' hand-overs (a worker blocked in one would otherwise never
// finish), yet the user must not start another action meanwhile. So a wait
// runs a local event loop with an application event filter that drops mouse,
// key, wheel, touch and close input for its duration. Deferring the input
// (QEventLoop::ExcludeUserInputEvents) is not enough: the clicks would all be
// played back once the wait ends.
//
// A box or dialog opened inside the wait (by a hand-over, for instance) takes
// input as usual; otherwise nobody could ever close it.
//
// Off the GUI thread (or with no application) the waits simply block.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace kestra::ui {

// Waits at least ms milliseconds; 0 or less returns at once.
void WaitMs(int ms);

// Runs call on a thread of its own while the GUI waits as above, and returns
// when it has returned. For a single call that may block for long (a write
// with a 50 s limit). Runs call directly when not on the GUI thread.
void RunWhileWaiting(const std::function<void()>& call);

// The same, handing back what call returned; an exception thrown by call is
// thrown here.
template <typename Call>
auto RunWhileWaitingFor(Call&& call) -> std::invoke_result_t<Call&> {
  using Result = std::invoke_result_t<Call&>;
  std::exception_ptr failure;
  if constexpr (std::is_void_v<Result>) {
    RunWhileWaiting([&] {
      try {
        call();
      } catch (...) {
        failure = std::current_exception();
      }
    });
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<Result> result;
    RunWhileWaiting([&] {
      try {
        result.emplace(call());
      } catch (...) {
        failure = std::current_exception();
      }
    });
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
  }
}

// Drops user input to the whole application while it lives (see above).
// WaitMs and RunWhileWaiting use one; a caller that runs its own event loop
// can too.
class UserInputBlock {
 public:
  UserInputBlock();
  ~UserInputBlock();
  UserInputBlock(const UserInputBlock&) = delete;
  UserInputBlock& operator=(const UserInputBlock&) = delete;

 private:
  class Filter;
  Filter* filter_;
};

}  // namespace kestra::ui
