/*
 * Gives every kestra-cli command its shared pieces: error messages with the program's prefix,
 * turning the --port words and line options into resolved ports without opening anything, a live
 * exchange channel on a printer's link, and a recording channel for dry runs. RecordWrites runs
 * the same protocol steps a real command runs, but on a link that is never opened and with a clock
 * that does not advance, so the writes it returns are the bytes a real run would send.
 */
#include "cli/cli_command.h"

#include <cstdio>

#include "link/clock.h"
#include "link/workers.h"

namespace kestra::cli {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "kestra-cli: %s\n", message.c_str());
}

int UsageError(const std::string& message) {
  PrintError(message);
  return kExitUsage;
}

Result<std::vector<ResolvedPort>> ResolvePorts(const GlobalOptions& options, const char* command) {
  if (options.ports.empty()) return Fail(std::string(command) + " needs --port PORT (see --help)");
  // The line settings are read once for all ports, but a failure here is reported only after every
  // port name has been checked, so a bad port name is reported ahead of a bad line setting; inside
  // the loop value_or gives each port default positions.
  const Result<link::SerialListPositions> positions = LinePositions(options.line);
  std::vector<ResolvedPort> resolved;
  for (const std::string& typed : options.ports) {
    const std::optional<PortName> port = ParsePortName(typed);
    if (!port) {
      return Fail("'" + typed +
                  "' is not a port name: use COMn, a path to a serial device, LPT1, LPT2, "
                  "QZUSB-n, a printer-class number or tcp://HOST[:PORT]");
    }
    const Result<PortName> device = ResolvePortPath(*port);
    if (!device) return Fail(device.error());
    resolved.push_back({typed, *device, positions.value_or(link::SerialListPositions{})});
  }
  if (!positions) return Fail(positions.error());
  // A single port of any kind passes; only a batch of two or more is limited to the kinds
  // CarriesLikeSerial accepts.
  if (resolved.size() > 1) {
    for (const ResolvedPort& port : resolved) {
      if (!link::CarriesLikeSerial(static_cast<int>(port.port.kind))) {
        return Fail("'" + port.typed +
                    "' cannot run beside other ports: only serial ports and network printers "
                    "run together");
      }
    }
  }
  return resolved;
}

protocol::ExchangeChannel ShellChannel(link::Link& printerLink) {
  protocol::ExchangeChannel channel;
  channel.io = link::RealLinkIo(printerLink);
  // The init-capture copies channel.io into the lambda, so the flush keeps working on the link
  // even after the returned channel is copied.
  channel.flushReceived = [io = channel.io] {
    link::ReceivePane nowhere;
    // The pane reports its hex view as off and drops every insert, so whatever FlushReceived reads
    // is discarded.
    nowhere.hexViewChecked = [] { return false; };
    nowhere.insert = [](const std::string&) {};
    link::FlushReceived(io, nowhere);
  };
  return channel;
}

namespace {

// Time that never passes, for a channel that only records.
class StillClock : public link::Clock {
 public:
  std::uint32_t TickMs() override { return 0; }
  void SleepMs(std::uint32_t) override {}
};

}  // namespace

std::vector<std::string> RecordWrites(
    const std::function<void(const protocol::ExchangeChannel& channel)>& steps,
    const std::string& reply) {
  std::vector<std::string> writes;
  StillClock clock;
  // Reaches no printer: it only says the link is serial and not open.
  link::Link nowhere(link::LinkBackends{.clock = &clock});
  // Pairs each reply with a write: after a write, the next read returns reply once, and later
  // reads return an empty ReadResult until the next write. For example, write, read, read gives
  // reply and then nothing.
  bool answerDue = false;
  protocol::ExchangeChannel channel;
  channel.io.link = &nowhere;
  channel.io.write = [&writes, &answerDue](const char* data, std::int32_t count, std::uint32_t) {
    writes.emplace_back(data, static_cast<std::size_t>(count));
    answerDue = true;
    return true;
  };
  channel.io.read = [&answerDue, &reply] {
    // With an empty reply, every read comes back empty.
    if (!answerDue || reply.empty()) return link::ReadResult{};
    answerDue = false;
    return link::ReadResult{static_cast<std::int32_t>(reply.size()), reply};
  };
  channel.io.clock = &clock;
  channel.wait = [](std::uint32_t) {};
  steps(channel);
  // The channel's lambdas refer to these locals by reference, so the channel handed to steps is
  // only usable during this call.
  return writes;
}

}  // namespace kestra::cli
