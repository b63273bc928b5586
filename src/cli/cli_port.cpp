/*
 * Turns a PORT text into a PortName by its shape, resolves paths and network addresses, maps the
 * typed serial settings to the port dialog's list positions, and opens the link by kind. The
 * expected order is ParsePortName, then ResolvePortPath, then OpenPort with positions from
 * LinePositions. Each failed open is turned into a PortFailure whose status tells a bad name
 * (usage) from a link that would not open, and DescribePort gives the name every message uses.
 */
#include "cli/cli_port.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>
#include <string_view>

#include "cli/cli_command.h"
#include "link/access_refusal.h"
#include "link/link.h"
#include "link/port_open.h"
#include "link/serial_channel.h"
#include "platform/availability.h"
#include "platform/device_access.h"
#include "platform/usblp_printer.h"

namespace kestra::cli {
namespace {

// More positions than any of the dialog's lists has.
constexpr int kPositionsTried = 16;

// The cast to unsigned char keeps toupper defined for bytes above 127.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// An empty text counts as no number.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The first list position whose value (as the dialog's open takes it) is
// wanted. The values come from the core's own table, so the command line
// accepts exactly what the dialog offers.
template <typename Field>
std::optional<int> PositionOf(Field field, int wanted) {
  // Every field is set to the same position and only the one read by field is compared, so one
  // loop serves all five settings. For a wanted baud of 38400 it returns the first position whose
  // open value is 38400, or nothing within 16 tries.
  for (int position = 0; position < kPositionsTried; ++position) {
    link::SerialListPositions positions;
    positions.baud = positions.dataBits = positions.stopBits = positions.parity = positions.flow =
        position;
    if (field(link::OpenValuesFor(positions)) == wanted) return position;
  }
  return std::nullopt;
}

PortName Named(PortKindChoice kind, std::string entry, int listPosition = 0) {
  PortName name;
  name.kind = kind;
  name.entry = std::move(entry);
  name.listPosition = listPosition;
  return name;
}

// Each way a network printer stays out of reach says what to look at.
std::string NetworkFailureText(const std::string& name, const link::NetworkAddress& address,
                               const link::OpenFailure& failure) {
  // An empty reason adds nothing; otherwise it is appended in parentheses.
  const std::string reason = failure.reason.empty() ? "" : " (" + failure.reason + ")";
  switch (failure.kind) {
    case link::OpenFailureKind::kNetworkUnresolved:
      return "cannot connect to " + name + ": the host name '" + address.host +
             "' does not resolve" + reason;
    case link::OpenFailureKind::kNetworkRefused:
      return "cannot connect to " + name + ": the connection was refused, nothing listens on port " +
             std::to_string(address.port) + reason;
    case link::OpenFailureKind::kNetworkTimedOut:
      // Integer division shows whole seconds, dropping any remainder of the time-out.
      return "cannot connect to " + name + ": no answer within " +
             std::to_string(link::kNetworkConnectMs / 1000) +
             " s (is the printer on, and the address right?)";
    case link::OpenFailureKind::kNotConnected:
      return "the printer at " + name +
             " did not answer the link test (skip the test with --no-link-test)";
    default:
      return "cannot connect to " + name + reason;
  }
}

}  // namespace

std::optional<PortName> ParsePortName(const std::string& port) {
  const std::string upper = Upper(port);
  if (upper.starts_with(Upper(link::kNetworkScheme))) {
    return Named(PortKindChoice::kNetwork, port);
  }
  if (port.find('/') != std::string::npos || upper.starts_with("COM")) {
    return Named(PortKindChoice::kSerial, port);
  }
  // Parallel and API-mode names are stored upper-cased, so "lpt1" becomes "LPT1".
  if (upper == "LPT1" || upper == "LPT2") return Named(PortKindChoice::kParallel, upper);
  if (upper.starts_with("QZUSB-")) return Named(PortKindChoice::kUsbApi, upper);
  // At most three digits keeps stoi from overflowing; "0" is refused. "007" gives entry "7" and
  // list position 6.
  if (AllDigits(port) && port.size() <= 3 && std::stoi(port) >= 1) {
    const int number = std::stoi(port);
    return Named(PortKindChoice::kUsbPrinter, std::to_string(number), number - 1);
  }
  // Anything else, such as "LPT3", names no port.
  return std::nullopt;
}

Result<PortName> ResolvePortPath(PortName port) {
  // The entry stays as typed; only the parsed address is added.
  if (port.kind == PortKindChoice::kNetwork) {
    const Result<link::NetworkAddress> address = link::ParseNetworkAddress(port.entry);
    if (!address) return Fail("'" + port.entry + "' is no network printer: " + address.error());
    port.network = *address;
    return port;
  }
  // COMn names and every non-serial kind need no check here.
  if (port.kind != PortKindChoice::kSerial || port.entry.find('/') == std::string::npos)
    return port;
  const platform::DeviceAccess access = platform::CheckDeviceAccess(port.entry);
  if (!access.exists) return Fail("'" + port.entry + "' does not exist");
  if (!access.characterDevice) {
    return Fail("'" + port.entry +
                "' is not a character device (a serial port or a pseudo-terminal)");
  }
  // The serial open takes the device by its name under /dev; a link made
  // anywhere else (by socat, by the virtual printer, by hand) leads there.
  std::error_code error;
  // canonical follows every link and fails when the target is gone, so a /dev/serial/by-id link
  // ends at the device it points to.
  const std::string device = std::filesystem::canonical(port.entry, error).string();
  if (error) return Fail("cannot follow '" + port.entry + "': " + error.message());
  if (!link::IsDevicePathName(device)) {
    return Fail("'" + port.entry + "' leads to " + device + ", a device outside /dev");
  }
  // typedPath is kept only when it differs, so DescribePort can show both names.
  if (device != port.entry) port.typedPath = port.entry;
  port.entry = device;
  return port;
}

Result<link::SerialListPositions> LinePositions(const SerialLineOptions& line) {
  link::SerialListPositions positions;
  const auto baud = PositionOf([](const link::SerialOpenValues& v) { return v.baud; }, line.baud);
  const auto dataBits =
      PositionOf([](const link::SerialOpenValues& v) { return int{v.dataBits}; }, line.dataBits);
  const auto stopBits =
      PositionOf([](const link::SerialOpenValues& v) { return v.stopBits; }, line.stopBits);
  // The open's selectors: parity 0 none, 1 odd, 2 even; flow 1 hardware, 0 software.
  const int paritySelector = line.parity == "none"   ? 0
                             : line.parity == "odd"  ? 1
                             : line.parity == "even" ? 2
                                                     : -1;
  const int flowSelector = line.flow == "hardware" ? 1 : line.flow == "software" ? 0 : -1;
  const auto parity =
      PositionOf([](const link::SerialOpenValues& v) { return int{v.parity}; }, paritySelector);
  const auto flow =
      PositionOf([](const link::SerialOpenValues& v) { return v.flow; }, flowSelector);

  // Every setting is looked up before any is checked, and the errors are reported in this order,
  // so a bad baud is named before a bad parity. A baud of 0 or less is refused even if the table
  // held it.
  if (!baud || line.baud <= 0) {
    return Fail("--baud must be one of 2400, 4800, 9600, 19200, 38400, 56000, 57600, 115200");
  }
  if (!dataBits) return Fail("--data-bits must be 7 or 8");
  if (!stopBits) return Fail("--stop-bits must be 1 or 2");
  if (paritySelector < 0 || !parity) return Fail("--parity must be none, odd or even");
  if (flowSelector < 0 || !flow) return Fail("--flow must be hardware or software");
  positions.baud = *baud;
  positions.dataBits = *dataBits;
  positions.stopBits = *stopBits;
  positions.parity = *parity;
  positions.flow = *flow;
  return positions;
}

std::string DescribePort(const PortName& port) {
  switch (port.kind) {
    case PortKindChoice::kSerial: {
      // A typed path is shown with its device; a COM name is shown with its device only when that
      // differs from the name.
      if (!port.typedPath.empty()) return port.typedPath + " (" + port.entry + ")";
      const std::string name = link::NormalizePortName(port.entry);
      const std::string device = link::SerialDevicePath(name);
      return device.empty() || device == name ? name : name + " (" + device + ")";
    }
    case PortKindChoice::kUsbPrinter:
      return "USB printer " + port.entry;
    case PortKindChoice::kNetwork:
      return link::NetworkDisplayName(port.network);
    default:
      return port.entry;
  }
}

Result<void, PortFailure> OpenPort(link::Link& printerLink, const PortName& port,
                                   const link::SerialListPositions& positions, bool linkTest) {
  // The previous link is closed before anything else, whether or not the new one opens.
  link::CloseCurrentLink(printerLink);
  const std::string name = DescribePort(port);
  const auto failed = [](int status, const std::string& message) {
    return Fail(PortFailure{status, message});
  };
  // The system's reason, when the open got that far.
  const auto because = [](const link::OpenResult& opened) {
    return opened.error().reason.empty() ? "" : ": " + opened.error().reason;
  };
  // The cast relies on PortKindChoice listing its kinds in link::PortKindValue's order. A kind
  // this platform lacks fails before any open is tried.
  if (const std::string missing = platform::UnavailablePortKind(
          static_cast<link::PortKindValue>(static_cast<int>(port.kind)));
      !missing.empty()) {
    return failed(kExitLinkFailure, "cannot open " + name + ": " + missing);
  }
  switch (port.kind) {
    case PortKindChoice::kSerial: {
      const link::OpenResult opened =
          link::OpenSerialLink(printerLink, port.entry, positions, linkTest);
      if (opened) return {};
      switch (opened.error().kind) {
        // A malformed name is a usage error, not a link failure, since nothing was reached.
        case link::OpenFailureKind::kBadPortName:
          return failed(kExitUsage, "'" + port.entry +
                                        "' is not a serial port name: use COMn (n from 1) or a "
                                        "/dev/ path");
        case link::OpenFailureKind::kNotConnected:
          return failed(kExitLinkFailure,
                        "the printer on " + name +
                            " did not answer the link test (check the cable and the line "
                            "settings, or skip the test with --no-link-test)");
        default:
          return failed(kExitLinkFailure, "cannot open serial port " + name + because(opened));
      }
    }
    case PortKindChoice::kParallel:
      // The parallel open reports only success or failure, so the message carries no reason.
      if (link::OpenParallelLink(printerLink, port.entry)) return {};
      return failed(kExitLinkFailure, "cannot open parallel port " + name);
    case PortKindChoice::kUsbApi: {
      const link::OpenResult opened = link::OpenUsbApiLink(printerLink, port.entry);
      if (opened) return {};
      return failed(kExitLinkFailure, "cannot open USB device " + name +
                                          " (API-mode printers are found by the vendor:product "
                                          "pairs in KESTRA_USB_IDS)" +
                                          because(opened));
    }
    case PortKindChoice::kUsbPrinter: {
      const link::OpenResult opened =
          link::OpenUsbPrinterLink(printerLink, port.entry, port.listPosition);
      if (opened) return {};
      return failed(kExitLinkFailure, "cannot open " + name +
                                          " in printer-class mode (the lp nodes in " +
                                          platform::UsblpFolder() + ")" + because(opened));
    }
    case PortKindChoice::kNetwork: {
      const link::OpenResult opened = link::OpenNetworkLink(printerLink, port.network, linkTest);
      if (opened) return {};
      return failed(kExitLinkFailure, NetworkFailureText(name, port.network, opened.error()));
    }
  }
  // Reached only by a kind value outside the five listed.
  return failed(kExitUsage, "unknown port");
}

void ClosePort(link::Link& printerLink) {
  link::CloseCurrentLink(printerLink);
}

}  // namespace kestra::cli
