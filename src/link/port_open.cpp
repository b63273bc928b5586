#include "link/port_open.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "link/access_refusal.h"
#include "link/link_state.h"
#include "link/parallel_channel.h"
#include "link/serial_channel.h"
#include "link/usb_calls.h"

namespace kestra::link {
namespace {

constexpr std::uint32_t kSerialOpenWriteTimeoutMs = 2000;

OpenOutcome MarkOpened() {
  LinkState().PortOpen = true;
  return OpenOutcome::kOpened;
}

}  // namespace

void CloseCurrentLink() {
  ForgetAccessRefusal();
  LinkStateRecord& state = LinkState();
  if (state.ComHandle.load()) {
    CloseSerial();
    state.ComHandle.store(nullptr);
  }
  CloseParallel();
  CloseUsbLink();
  state.PortOpen = false;
}

OpenOutcome OpenSerialLink(const std::string& typedName, const SerialListPositions& positions,
                           bool runLinkTest) {
  LinkStateRecord& state = LinkState();
  state.PortKind = kPortSerial;
  const std::string name = NormalizePortName(typedName);
  if (!IsValidPortName(name)) return OpenOutcome::kBadPortName;

  const std::string path = SerialPortArgument(name);
  const SerialOpenValues line = OpenValuesFor(positions);
  state.WriteTimeoutMs = kSerialOpenWriteTimeoutMs;
  if (!OpenSerial(path, line.baud, line.dataBits, line.stopBits, line.flow, line.parity)) {
    return OpenOutcome::kSerialNotOpened;
  }
  // The link test closes the port itself when the printer stays silent.
  if (runLinkTest && !VerifyConnection()) return OpenOutcome::kNotConnected;
  state.SerialPortName = SerialDisplayName(path);
  return MarkOpened();
}

OpenOutcome OpenParallelLink(const std::string& lptText) {
  LinkStateRecord& state = LinkState();
  const ParallelChoice choice = ParallelChoiceFor(lptText);
  state.LinkName = choice.linkName;
  // Opened, closed and opened again: the second open finds the port-I/O
  // driver in the state the first one left, which is the one that counts.
  OpenParallel(choice.base);
  CloseParallel();
  const bool opened = OpenParallel(choice.base);
  CloseParallel();
  state.PortKind = kPortParallel;
  return opened ? MarkOpened() : OpenOutcome::kNotConnected;
}

OpenOutcome OpenUsbApiLink(const std::string& entry) {
  LinkStateRecord& state = LinkState();
  state.UsbDeviceName = entry;
  if (entry.empty()) return OpenOutcome::kNoUsbDevice;

  if (!OpenApiModeEntry(entry)) return OpenOutcome::kUsbApiNotOpened;
  state.LinkName = entry;
  state.PortKind = kPortUsbApi;
  return MarkOpened();
}

OpenOutcome OpenUsbPrinterLink(const std::string& entry, int position) {
  LinkStateRecord& state = LinkState();
  state.UsbDeviceName = entry;
  if (entry.empty()) return OpenOutcome::kNoUsbDevice;

  if (!OpenPrinterClassEntry(position)) return OpenOutcome::kUsbPrinterNotOpened;
  state.LinkName = entry;
  state.LastUsbIndex = position;
  state.PortKind = kPortUsbPrinter;
  return MarkOpened();
}

void RememberChoices(const RememberedChoices& choices) {
  LinkStateRecord& state = LinkState();
  state.LastBaudIndex = choices.baud;
  state.LastDataBitsIndex = choices.dataBits;
  state.LastStopBitsIndex = choices.stopBits;
  state.LastFlowIndex = choices.flow;
  state.LastParityIndex = choices.parity;
  state.LastLptIndex = choices.lpt;
  state.LastUsbIndex = choices.usb;
  state.VerifyOnOpen = choices.verifyOnOpen;
}

RememberedChoices LastChoices() {
  const LinkStateRecord& state = LinkState();
  return {state.LastBaudIndex, state.LastDataBitsIndex, state.LastStopBitsIndex,
          state.LastFlowIndex, state.LastParityIndex,   state.LastLptIndex,
          state.LastUsbIndex,  state.VerifyOnOpen};
}

std::vector<std::string> ListSerialDevices(const std::string& folder) {
  // On-board UARTs, USB serial adapters, then USB modems (CDC ACM), which is
  // also how printers with a USB "virtual COM" port appear.
  static constexpr std::array<std::string_view, 3> kFamilies = {"ttyS", "ttyUSB", "ttyACM"};
  std::array<std::vector<std::pair<unsigned long, std::string>>, kFamilies.size()> found;

  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    for (std::size_t family = 0; family < kFamilies.size(); ++family) {
      const std::string_view prefix = kFamilies[family];
      const std::string number = name.substr(std::min(prefix.size(), name.size()));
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
    std::sort(family.begin(), family.end());
    for (auto& [number, path] : family) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace kestra::link
