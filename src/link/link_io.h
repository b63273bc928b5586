// A link as the code above the data path sees it: a write with its time
// limit, a read, a wait for something to read, the clock, and the link
// itself for its kind and state. The workers and the protocol's exchanges
// take one of these instead of calling WriteData and ReadData themselves, so
// the windows can hand them the real link and tests a recording one.
#pragma once

#include <cstdint>
#include <functional>

#include "link/link.h"

namespace kestra::link {

class Clock;

struct LinkIo {
  // The link these calls reach, never null: its kind, whether it is open and
  // the limit in force are read from it. A recording io in a test points at a
  // link of the test's own.
  Link* link = nullptr;
  // True when all count bytes went within timeoutMs.
  std::function<bool(const char* data, std::int32_t count, std::uint32_t timeoutMs)> write;
  std::function<ReadResult()> read;
  // Waits until read has bytes, at most timeoutMs (WaitForData). A link
  // without it is polled: the reader sleeps the whole time instead.
  std::function<bool(std::uint32_t timeoutMs)> waitReadable;
  Clock* clock = nullptr;
};

// WriteData, ReadData and WaitForData on link, and its backends' clock.
LinkIo RealLinkIo(Link& link);

}  // namespace kestra::link
