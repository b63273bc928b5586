/*
 * Runs each kind of printer open the dialog offers, records what was opened in the link's state
 * record and keeps the dialog's remembered choices. Every open follows one shape: set the names
 * shown for transfers, call the kind's channel open, optionally run the link test, then write the
 * record and mark the link open; any failure returns an OpenFailure naming its kind and, where
 * known, the system's reason. Most opens run inside KeepingRefusal, so permission notes raised by
 * the backends during that open end up in the link. The close functions undo whichever kinds are
 * held, and ListSerialDevices finds candidate serial paths.
 */
#include "link/port_open.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "link/access_refusal.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/network_channel.h"
#include "link/parallel_channel.h"
#include "link/serial_channel.h"
#include "link/usb_calls.h"
#include "link/usb_libraries.h"

namespace kestra::link {
namespace {

// Put in force before both the serial and the network opens, so the link test and first writes
// share this limit.
constexpr std::uint32_t kSerialOpenWriteTimeoutMs = 2000;

OpenResult MarkOpened(Link& link) {
  link.SetOpen(true);
  return {};
}

OpenFailure Because(OpenFailureKind kind, std::string reason = {}) {
  return {kind, std::move(reason)};
}

// Runs one open with the backends' permission notes caught for this link: a
// note left over on this thread from an earlier call is dropped first, and
// whatever the open's own calls noted is kept in the link afterwards.
// A failure without a reason of its own takes the refusal as its reason.
template <typename Open>
OpenResult KeepingRefusal(Link& link, Open&& open) {
  // Clearing first means the note read after the open can only come from this open's own calls.
  TakeAccessRefusal();
  const OpenResult outcome = open();
  const std::string refusal = TakeAccessRefusal();
  if (refusal.empty()) return outcome;
  link.SetAccessRefusal(refusal);
  // A success still keeps the refusal in the link; only a failure with an empty reason takes it as
  // its text.
  if (!outcome && outcome.error().reason.empty())
    return Fail(Because(outcome.error().kind, refusal));
  return outcome;
}

OpenFailureKind NetworkFailureKind(ConnectFailureKind kind) {
  switch (kind) {
    case ConnectFailureKind::kUnresolved:
      return OpenFailureKind::kNetworkUnresolved;
    case ConnectFailureKind::kRefused:
      return OpenFailureKind::kNetworkRefused;
    case ConnectFailureKind::kTimedOut:
      return OpenFailureKind::kNetworkTimedOut;
    case ConnectFailureKind::kFailed:
      break;
  }
  // kFailed, and any value the switch does not name, ends up as kNetworkFailed.
  return OpenFailureKind::kNetworkFailed;
}

}  // namespace

// The serial handle is cleared after closing so a second call skips CloseSerial; the parallel and
// USB closes run whether or not that kind was open, and the device-lost note is reset with the
// open flag.
void CloseCurrentLink(Link& link) {
  link.SetAccessRefusal({});
  if (link.Record().ComHandle.load()) {
    CloseSerial(link);
    link.Record().ComHandle.store(nullptr);
  }
  CloseParallel(link);
  CloseUsbLink(link);
  link.SetOpen(false);
  link.NoteDeviceLost(false);
}

void CloseLinkOfItsKind(Link& link) {
  switch (link.Kind()) {
    case kPortSerial:
    case kPortNetwork:
      // A network link is closed the same way as a serial one, since its connection is carried as
      // the link's serial device.
      CloseAndForgetSerial(link);
      break;
    case kPortParallel:
      CloseParallel(link);
      break;
    case kPortUsbApi:
    case kPortUsbPrinter:
      CloseUsbLink(link);
      break;
    default:
      break;
  }
}

OpenResult OpenSerialLink(Link& link, const std::string& typedName,
                          const SerialListPositions& positions, bool runLinkTest) {
  return KeepingRefusal(link, [&]() -> OpenResult {
    LinkStateRecord& state = link.Record();
    // Set before the name check, so even a rejected name leaves the record saying serial.
    state.PortKind = kPortSerial;
    const std::string name = NormalizePortName(typedName);
    if (!IsValidPortName(name)) return Fail(Because(OpenFailureKind::kBadPortName));

    const std::string path = SerialPortArgument(name);
    const SerialOpenValues line = OpenValuesFor(positions);
    link.NameTransfers(SerialDisplayName(path));
    link.PutLimitInForce(kSerialOpenWriteTimeoutMs);
    if (!OpenSerial(link, path, line.baud, line.dataBits, line.stopBits, line.flow, line.parity)) {
      return Fail(Because(OpenFailureKind::kSerialNotOpened, link.LastSerialError()));
    }
    // The link test closes the port itself when the printer stays silent.
    if (runLinkTest && !VerifyConnection(link))
      return Fail(Because(OpenFailureKind::kNotConnected));
    // Written only after the open and the link test succeed, so a failed attempt leaves the
    // previous port name and line settings in the record.
    state.SerialPortName = SerialDisplayName(path);
    state.OpenedLine = positions;
    state.OpenedWithLinkTest = runLinkTest;
    return MarkOpened(link);
  });
}

OpenResult OpenNetworkLink(Link& link, const NetworkAddress& address, bool runLinkTest,
                           std::uint32_t connectMs) {
  // This open does not go through KeepingRefusal; host and port are stored before connecting, so a
  // failed attempt still leaves its address in the record.
  LinkStateRecord& state = link.Record();
  state.PortKind = kPortNetwork;
  state.NetworkHost = address.host;
  state.NetworkPort = address.port;
  link.NameTransfers(NetworkDisplayName(address));
  link.PutLimitInForce(kSerialOpenWriteTimeoutMs);
  const Result<void, ConnectFailure> connected = OpenNetwork(link, address, connectMs);
  if (!connected) {
    return Fail(Because(NetworkFailureKind(connected.error().kind), connected.error().reason));
  }
  if (runLinkTest && !VerifyConnection(link)) return Fail(Because(OpenFailureKind::kNotConnected));
  state.LinkName = NetworkDisplayName(address);
  state.OpenedWithLinkTest = runLinkTest;
  return MarkOpened(link);
}

OpenResult OpenParallelLink(Link& link, const std::string& lptText) {
  return KeepingRefusal(link, [&]() -> OpenResult {
    const ParallelChoice choice = ParallelChoiceFor(lptText);
    link.Record().LinkName = choice.linkName;
    link.NameTransfers(choice.linkName);
    // Opened, closed and opened again: the second open finds the port-I/O
    // driver in the state the first one left, which is the one that counts.
    OpenParallel(link, choice.base);
    CloseParallel(link);
    const bool opened = OpenParallel(link, choice.base);
    CloseParallel(link);
    // The kind is set after both closes whatever the outcome; a failure here comes only from
    // OpenParallel finding no port backend.
    link.SetKind(kPortParallel);
    if (!opened) return Fail(Because(OpenFailureKind::kNotConnected));
    return MarkOpened(link);
  });
}

OpenResult OpenUsbApiLink(Link& link, const std::string& entry) {
  return KeepingRefusal(link, [&]() -> OpenResult {
    LinkStateRecord& state = link.Record();
    state.UsbDeviceName = entry;
    if (entry.empty()) return Fail(Because(OpenFailureKind::kNoUsbDevice));
    link.NameTransfers(entry);

    if (!OpenApiModeEntry(link, entry)) {
      return Fail(Because(OpenFailureKind::kUsbApiNotOpened));
    }
    UsbApiLibrary* api = link.Backends().usbApi;
    // Without the API-mode library backend the identity is left empty rather than queried.
    state.UsbIdentity = api != nullptr ? api->DeviceIdentity(state.UsbHandle) : std::string();
    state.LinkName = entry;
    state.PortKind = kPortUsbApi;
    return MarkOpened(link);
  });
}

OpenResult OpenUsbPrinterLink(Link& link, const std::string& entry, int position) {
  return KeepingRefusal(link, [&]() -> OpenResult {
    LinkStateRecord& state = link.Record();
    state.UsbDeviceName = entry;
    if (entry.empty()) return Fail(Because(OpenFailureKind::kNoUsbDevice));
    link.NameTransfers(entry);

    if (!OpenPrinterClassEntry(link, position)) {
      return Fail(Because(OpenFailureKind::kUsbPrinterNotOpened));
    }
    state.LinkName = entry;
    // The list position is remembered only once the printer-class open succeeds.
    state.LastUsbIndex = position;
    state.PortKind = kPortUsbPrinter;
    return MarkOpened(link);
  });
}

void RememberChoices(Link& link, const RememberedChoices& choices) {
  LinkStateRecord& state = link.Record();
  state.LastBaudIndex = choices.baud;
  state.LastDataBitsIndex = choices.dataBits;
  state.LastStopBitsIndex = choices.stopBits;
  state.LastFlowIndex = choices.flow;
  state.LastParityIndex = choices.parity;
  state.LastLptIndex = choices.lpt;
  state.LastUsbIndex = choices.usb;
  state.VerifyOnOpen = choices.verifyOnOpen;
  state.LastKind = choices.kind;
  state.LastPortName = choices.portName;
  // This flag is what lets ChoicesOfferedWhileClosed offer anything at all.
  state.ChoicesRemembered = true;
}

// No check of ChoicesRemembered here: before any RememberChoices this returns whatever the record
// holds.
RememberedChoices LastChoices(const Link& link) {
  const LinkStateRecord& state = link.Record();
  return {state.LastBaudIndex, state.LastDataBitsIndex, state.LastStopBitsIndex,
          state.LastFlowIndex, state.LastParityIndex,   state.LastLptIndex,
          state.LastUsbIndex,  state.VerifyOnOpen,      state.LastKind,
          state.LastPortName};
}

void RememberNetworkPrinter(Link& link, const NetworkAddress& address) {
  LinkStateRecord& state = link.Record();
  state.NetworkHost = address.host;
  state.NetworkPort = address.port;
}

void OfferChoicesWhileClosed(Link& link, bool offer) {
  link.Record().OfferChoicesWhileClosed = offer;
}

std::optional<RememberedChoices> ChoicesOfferedWhileClosed(const Link& link) {
  const LinkStateRecord& state = link.Record();
  // Both the offer switch and a remembered choice are needed; either missing gives no offer.
  if (!state.OfferChoicesWhileClosed || !state.ChoicesRemembered) return std::nullopt;
  return LastChoices(link);
}

void PresetLinkTest(Link& link, bool check) {
  link.Record().LinkTestPreset = check;
}

bool LinkTestPreset(const Link& link) {
  return link.Record().LinkTestPreset;
}

std::vector<std::string> ListSerialDevices(const std::string& folder) {
  // On-board UARTs, USB serial adapters, then USB modems (CDC ACM), which is
  // also how printers with a USB "virtual COM" port appear.
  static constexpr std::array<std::string_view, 3> kFamilies = {"ttyS", "ttyUSB", "ttyACM"};
  std::array<std::vector<std::pair<unsigned long, std::string>>, kFamilies.size()> found;

  std::error_code error;
  // With the error_code overload a folder that cannot be read yields no entries, and the result is
  // an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    for (std::size_t family = 0; family < kFamilies.size(); ++family) {
      const std::string_view prefix = kFamilies[family];
      // min keeps substr in range when the name is shorter than the prefix; "ttyS" alone gives an
      // empty number and is skipped.
      const std::string number = name.substr(std::min(prefix.size(), name.size()));
      // At most nine digits, so stoul cannot overflow even a 32-bit unsigned long.
      if (!name.starts_with(prefix) || number.empty() || number.size() > 9) continue;
      if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        continue;
      }
      // Named as the folder was given, with /: these are /dev names.
      found[family].emplace_back(std::stoul(number), folder + "/" + name);
    }
  }
  std::vector<std::string> paths;
  for (auto& family : found) {
    // Pairs sort by number first, so ttyS2 comes before ttyS10 instead of the text order.
    std::sort(family.begin(), family.end());
    for (auto& [number, path] : family) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace kestra::link
