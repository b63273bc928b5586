/*
 * Builds the real LinkIo: lambdas capture the link by reference and forward to WriteData, ReadData
 * and WaitForData, so the link must outlive the io.
 */
#include "link/link_io.h"

#include "link/clock.h"

namespace kestra::link {

LinkIo RealLinkIo(Link& link) {
  LinkIo io;
  io.link = &link;
  io.write = [&link](const char* data, std::int32_t count, std::uint32_t timeoutMs) {
    return WriteData(link, data, count, timeoutMs);
  };
  io.read = [&link] { return ReadData(link); };
  io.waitReadable = [&link](std::uint32_t timeoutMs) { return WaitForData(link, timeoutMs); };
  io.clock = link.Backends().clock;
  return io;
}

}  // namespace kestra::link
