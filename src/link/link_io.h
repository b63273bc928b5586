// The link as the code above the data path sees it: a write, a read, a wait
// for something to read, the kind of the open link and the clock. The
// workers and the protocol's exchanges take one of these instead of calling
// WriteData and ReadData themselves, so the windows can hand them the real
// link and tests a recording one.
#pragma once

#include <cstdint>
#include <functional>

#include "link/link_state.h"

namespace kestra::link {

class Clock;

struct LinkIo {
  std::function<bool(const char* data, std::int32_t count)> write;
  std::function<ReadResult()> read;
  // Waits until read has bytes, at most timeoutMs (WaitForData). A link
  // without it is polled: the reader sleeps the whole time instead.
  std::function<bool(std::uint32_t timeoutMs)> waitReadable;
  std::function<std::int32_t()> portKind;
  Clock* clock = nullptr;
};

// WriteData, ReadData, WaitForData, LinkState().PortKind and the clock of the
// backends in force when it is called.
LinkIo RealLinkIo();

}  // namespace kestra::link
