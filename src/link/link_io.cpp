#include "link/link_io.h"

#include "link/clock.h"

namespace kestra::link {

LinkIo RealLinkIo() {
  LinkIo io;
  io.write = [](const char* data, std::int32_t count) { return WriteData(data, count); };
  io.read = [] { return ReadData(); };
  io.waitReadable = [](std::uint32_t timeoutMs) { return WaitForData(timeoutMs); };
  io.portKind = [] { return LinkState().PortKind.load(); };
  io.clock = Backends().clock;
  return io;
}

}  // namespace kestra::link
