// Reaching a network printer within one time limit, the same way on every
// system: the host name is looked up, then each address it gives is tried
// in turn with the time that is left. The system's own calls come in as
// two functions; the algorithm and its words are written once here.
//
// The system's resolver (getaddrinfo) takes no limit of its own and may wait
// far longer than a technician waits for a port to open when a name server
// does not answer; so the lookup runs on a thread of its own, and the caller
// stops waiting for it at the limit. A lookup that ends later finishes on
// its own thread and its result is dropped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/result.h"
#include "link/network_connector.h"

namespace kestra::platform {

// What the system's resolver gave: the addresses (each one sockaddr, as the
// resolver gave it), or its words for why there are none.
struct HostLookup {
  std::vector<std::vector<char>> addresses;
  std::string failure;
};

// lookup() runs on a thread of its own and gives a HostLookup;
// connectOne(address, msLeft) gives the connected socket or why not.
template <class Socket, class Lookup, class ConnectOne>
Result<Socket, link::ConnectFailure> ConnectWithin(std::uint32_t timeoutMs, Lookup lookup,
                                                   ConnectOne connectOne) {
  using SteadyClock = std::chrono::steady_clock;
  const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);

  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<HostLookup> found;
  };
  const auto shared = std::make_shared<Shared>();
  std::thread([shared, lookup = std::move(lookup)]() mutable {
    HostLookup found = lookup();
    std::lock_guard lock(shared->mutex);
    shared->found = std::move(found);
    shared->done.notify_all();
  }).detach();
  std::optional<HostLookup> found;
  {
    std::unique_lock lock(shared->mutex);
    shared->done.wait_until(lock, deadline, [&] { return shared->found.has_value(); });
    found = std::move(shared->found);
  }
  if (!found) {
    return Fail(link::ConnectFailure{
        link::ConnectFailureKind::kUnresolved,
        "no answer from the name server within " + std::to_string(timeoutMs / 1000) + " s"});
  }
  if (found->addresses.empty()) {
    return Fail(link::ConnectFailure{link::ConnectFailureKind::kUnresolved,
                                     found->failure.empty() ? "the name gave no address"
                                                            : found->failure});
  }

  link::ConnectFailure last;
  for (const std::vector<char>& address : found->addresses) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
            .count();
    if (left <= 0) {
      last = {link::ConnectFailureKind::kTimedOut, "no answer within the time limit"};
      break;
    }
    Result<Socket, link::ConnectFailure> connected =
        connectOne(address, static_cast<std::uint32_t>(left));
    if (connected) return std::move(*connected);
    last = connected.error();
  }
  return Fail(last);
}

}  // namespace kestra::platform
