/*
 * Guards the limit and the backlog with one mutex and wakes every waiting worker after either
 * changes, so WaitForRoom rechecks the backlog against the limit under the lock.
 */
#include "link/display_backlog.h"

#include <chrono>

namespace kestra::link {

void DisplayBacklog::SetLimit(std::size_t limit) {
  {
    std::lock_guard lock(mutex_);
    limit_ = limit;
  }
  roomMade_.notify_all();
}

void DisplayBacklog::Update(std::size_t pending) {
  {
    std::lock_guard lock(mutex_);
    pending_ = pending;
  }
  roomMade_.notify_all();
}

std::size_t DisplayBacklog::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

bool DisplayBacklog::WaitForRoom(std::uint32_t timeoutMs) const {
  std::unique_lock lock(mutex_);
  return roomMade_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return HasRoom(); });
}

}  // namespace kestra::link
