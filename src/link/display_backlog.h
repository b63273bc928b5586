// How far the window's display of received text lags behind its receive
// worker, and the worker's wait while it lags too far.
//
// A printer on USB, on the network or on a pseudo-terminal can send many
// megabytes a second, more than a text pane can lay out and more than a
// screen reader can be told about. The window shows received text at the
// screen's pace; what it has not shown yet is its backlog. While the backlog
// is over its limit the receive worker stops reading, so the bytes wait in
// the operating system's input queue and, once that is full, in the line's
// own flow control (USB and TCP hold the sender; a pseudo-terminal blocks
// its writer). Nothing is dropped here: the pane's own limit is the only
// place where received text is ever let go, and it says so.
//
// A serial line without flow control cannot be held, but it brings at most
// 92 KB a second at 921600 baud, which the window shows with room to spare,
// so the backlog never reaches its limit there.
//
// The window sets the limit and reports its backlog (in whatever unit it
// counts, the same for both) on its own thread; the worker waits on its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>

namespace kestra::link {

class DisplayBacklog {
 public:
  // Without a limit (the default) the worker never waits.
  void SetLimit(std::size_t limit);
  // What the window holds and has not shown yet.
  void Update(std::size_t pending);
  std::size_t Pending() const;

  // True at once while the backlog is below its limit; otherwise waits up to
  // timeoutMs for the window to catch up and says whether it did.
  bool WaitForRoom(std::uint32_t timeoutMs) const;

 private:
  bool HasRoom() const { return pending_ < limit_; }

  mutable std::mutex mutex_;
  mutable std::condition_variable roomMade_;
  std::size_t limit_ = std::numeric_limits<std::size_t>::max();
  std::size_t pending_ = 0;
};

}  // namespace kestra::link
