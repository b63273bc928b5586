// The link as the code above the data path sees it: a write, a read, the
// kind of the open link and the clock. The workers and the protocol's
// exchanges take one of these instead of calling WriteData and ReadData
// themselves, so the windows can hand them the real link and tests a
// recording one.
#pragma once

#include <cstdint>
#include <functional>

#include "link/link_state.h"

namespace kestra::link {

class Clock;

struct LinkIo {
  std::function<bool(const char* data, std::int32_t count)> write;
  std::function<ReadResult()> read;
  std::function<std::int32_t()> portKind;
  Clock* clock = nullptr;
};

// WriteData, ReadData, LinkState().PortKind and the clock of the backends in
// force when it is called.
LinkIo RealLinkIo();

}  // namespace kestra::link
