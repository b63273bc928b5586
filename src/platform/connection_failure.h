// What a network connection keeps of its failures, the same on every
// system: the words of the last one, and whether one of them ended the
// connection for good (the printer closed or reset it, keep-alive gave up).
// Every thread that uses the connection may note a failure.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace kestra::platform {

// The printer ended the connection in order: nothing more will come, and it
// reads nothing more.
inline constexpr const char* kClosedByPrinter = "the printer closed the connection";

class ConnectionFailures {
 public:
  // Keeps reason as the last failure; always false, for the callers' returns.
  bool Note(const std::string& reason, bool endsConnection) {
    {
      std::lock_guard lock(mutex_);
      last_ = reason;
    }
    // After the reason, so whoever sees the end finds its reason too.
    if (endsConnection) ended_ = true;
    return false;
  }
  std::string Last() const {
    std::lock_guard lock(mutex_);
    return last_;
  }
  bool Ended() const { return ended_.load(); }

 private:
  mutable std::mutex mutex_;
  std::string last_;
  std::atomic<bool> ended_{false};
};

}  // namespace kestra::platform
