// A host name lookup with a time limit. The system's resolver (getaddrinfo)
// takes no limit of its own and may wait far longer than a technician waits
// for a port to open when a name server does not answer; so the lookup runs
// on a thread of its own, and the caller stops waiting for it at the limit.
// A lookup that ends later finishes on its own thread and its result is
// dropped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kestra::platform {

template <class Outcome, class Lookup>
std::optional<Outcome> LookupWithin(std::uint32_t timeoutMs, Lookup lookup) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Outcome> outcome;
  };
  const auto shared = std::make_shared<Shared>();
  std::thread([shared, lookup = std::move(lookup)]() mutable {
    Outcome outcome = lookup();
    std::lock_guard lock(shared->mutex);
    shared->outcome = std::move(outcome);
    shared->done.notify_all();
  }).detach();
  std::unique_lock lock(shared->mutex);
  shared->done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [&] { return shared->outcome.has_value(); });
  return std::move(shared->outcome);
}

}  // namespace kestra::platform
