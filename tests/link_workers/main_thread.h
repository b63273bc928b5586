// The test thread plays the GUI thread: workers hand routines over to it and
// block until it has run them, exactly as with the window's blocking queued
// call. Serve* runs what is queued until a condition holds or a generous time
// limit passes (a worker that never gets there fails the test, not hangs it).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "link/workers.h"

namespace kestra::link {

class MainThread {
 public:
  MainThread() : id_(std::this_thread::get_id()) {}

  bool IsCurrent() const { return std::this_thread::get_id() == id_; }

  HandOver handOver() {
    return [this](const std::function<void()>& routine) {
      if (IsCurrent()) {
        routine();
        return;
      }
      std::unique_lock lock(mutex_);
      const std::uint64_t ticket = ++queued_;
      routines_.push_back(&routine);
      changed_.notify_all();
      changed_.wait(lock, [&] { return served_ >= ticket; });
    };
  }

  // Runs handed-over routines until done() holds; false if it did not within
  // the limit.
  bool ServeUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ServeOnce(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Serves for a while, for checks that something does not happen.
  void ServeFor(std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) ServeOnce(std::chrono::milliseconds(5));
  }

  std::function<void()> processEvents() {
    return [this] { ServeOnce(std::chrono::milliseconds(0)); };
  }

 private:
  void ServeOnce(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return !routines_.empty(); });
    while (!routines_.empty()) {
      const std::function<void()>* routine = routines_.front();
      routines_.pop_front();
      lock.unlock();
      (*routine)();
      lock.lock();
      ++served_;
      changed_.notify_all();
    }
  }

  std::thread::id id_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<const std::function<void()>*> routines_;
  std::uint64_t queued_ = 0;
  std::uint64_t served_ = 0;
};

}  // namespace kestra::link
