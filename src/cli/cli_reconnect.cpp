#include "cli/cli_reconnect.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "link/clock.h"
#include "link/port_choice.h"
#include "link/port_open.h"
#include "link/reconnect.h"

namespace kestra::cli {
namespace {

// A port named by a path (a /dev/serial/by-id name, a link made by socat or
// by kestra-printer-sim --link) is followed again at every try: an adapter
// plugged back in may come back under another device node, and the path is
// what leads to it. Empty while the path leads nowhere.
std::string SerialNameNow(const PortJobContext& context, const link::ReopenTarget& target) {
  const std::string& typed = context.target.port.typedPath;
  if (typed.empty()) return target.serialName;
  std::error_code error;
  const std::string device = std::filesystem::canonical(typed, error).string();
  if (error || !link::IsDevicePathName(device)) return {};
  return device;
}

// Closes the lost link and tries to open its port again until seconds have
// gone; true once it is open. A port that stays away is left marked lost
// with the system's reason, so the command fails as it would have at once.
bool AwaitLostPort(PortJobContext& context, std::uint32_t seconds) {
  link::Link& printer = context.link;
  const std::string reason = printer.DeviceLossReason();
  link::ReopenTarget target = link::CaptureReopenTarget(printer);
  link::CloseCurrentLink(printer);
  PrintError("lost the port " + context.name + " (" + reason + "): waiting up to " +
             std::to_string(seconds) + " s for it to come back");
  context.progress(context.name + ": waiting for the port to come back");

  link::Clock& clock = printer.LinkClock();
  const std::uint32_t start = clock.TickMs();
  const std::uint64_t limitMs = std::uint64_t{seconds} * 1000;
  for (;;) {
    if (target.kind == link::kPortSerial) target.serialName = SerialNameNow(context, target);
    if (!target.serialName.empty() || target.kind != link::kPortSerial) {
      if (link::TryReopen(printer, target)) {
        PrintError(context.name + " is back: going on where it stopped");
        return true;
      }
    }
    const std::uint64_t spent = clock.TickMs() - start;
    if (spent >= limitMs) break;
    clock.SleepMs(
        static_cast<std::uint32_t>(std::min<std::uint64_t>(kReconnectPollMs, limitMs - spent)));
  }
  link::CloseCurrentLink(printer);
  printer.NoteDeviceLostBecause(reason);
  context.result.notes.push_back("the port " + context.name + " did not come back within " +
                                 std::to_string(seconds) + " s");
  return false;
}

}  // namespace

link::LinkIo ReconnectingLinkIo(PortJobContext& context, std::uint32_t seconds,
                                std::function<void()> afterReopen) {
  link::LinkIo io = link::RealLinkIo(context.link);
  io.write = [&context, seconds, reopened = std::move(afterReopen), write = std::move(io.write)](
                 const char* data, std::int32_t count, std::uint32_t timeoutMs) {
    for (;;) {
      if (write(data, count, timeoutMs)) return true;
      if (!context.link.DeviceLost()) return false;
      // What the port took before it went stays taken: go on after it.
      const std::int32_t took = link::BytesTheLastWriteTook(context.link, count);
      data += took;
      count -= took;
      if (!AwaitLostPort(context, seconds)) return false;
      if (reopened) reopened();
      if (count == 0) return true;
    }
  };
  return io;
}

}  // namespace kestra::cli
