#include "link/reconnect.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "link/link_state.h"
#include "link/network_connector.h"
#include "link/port_open.h"
#include "link/serial_channel.h"
#include "link/usb_calls.h"
#include "link/usb_libraries.h"

namespace kestra::link {
namespace {

// The API-mode indices the listing tries (link/usb_calls.h).
constexpr std::int32_t kApiModeIndices = 8;

// The list entry of the API-mode device that is the printer with identity,
// found by opening each index in turn as the port dialog's listing does;
// empty when it is not there.
std::string ApiModeEntryOf(UsbApiLibrary& api, const std::string& identity) {
  for (std::int32_t index = 0; index < kApiModeIndices; ++index) {
    const std::int32_t handle = api.OpenDeviceX(index);
    if (handle < 1) continue;
    const std::string found = api.DeviceIdentity(handle);
    api.CloseDevice(handle);
    if (found == identity) return "QZUSB-" + std::to_string(index + 1);
  }
  return {};
}

bool ReopenUsbApi(Link& link, const ReopenTarget& target) {
  UsbApiLibrary* api = link.Backends().usbApi;
  if (api == nullptr) return false;
  std::string entry = target.usbEntry;
  if (!target.usbIdentity.empty()) {
    // The printer may come back at another index, and another of the same
    // model may have taken its old one.
    entry = ApiModeEntryOf(*api, target.usbIdentity);
    if (entry.empty()) return false;
  }
  return OpenUsbApiLink(link, entry).has_value();
}

bool ReopenUsbPrinter(Link& link, const ReopenTarget& target) {
  UsbPrinterLibrary* printer = link.Backends().usbPrinter;
  if (printer == nullptr || printer->EnumQzUSBPrinter() <= target.usbPosition) return false;
  return OpenUsbPrinterLink(link, target.usbEntry, target.usbPosition).has_value();
}

}  // namespace

ReopenTarget CaptureReopenTarget(const Link& link) {
  const LinkStateRecord& record = link.Record();
  ReopenTarget target;
  target.kind = record.PortKind.load();
  target.serialName = record.SerialPortName;
  target.line = record.OpenedLine;
  target.linkTest = record.OpenedWithLinkTest;
  target.usbEntry = record.LinkName;
  target.usbPosition = record.LastUsbIndex;
  target.usbIdentity = record.UsbIdentity;
  target.network = {record.NetworkHost, record.NetworkPort};
  return target;
}

bool PortMayBeBack(const ReopenTarget& target, const LinkBackends& backends) {
  if (target.kind == kPortNetwork) {
    return backends.network != nullptr &&
           backends.network->Connect(target.network, kReconnectConnectMs).has_value();
  }
  if (target.kind != kPortSerial) return true;
  const std::string path = SerialDevicePath(NormalizePortName(target.serialName));
  if (path.empty()) return false;
#ifdef _WIN32
  // A COM port is no file: only opening it tells.
  return true;
#else
  // A USB serial adapter's node, or the link that names it, exists only
  // while the adapter is plugged in.
  std::error_code error;
  return std::filesystem::exists(path, error);
#endif
}

bool LookTakesTime(const ReopenTarget& target) {
  return target.kind == kPortNetwork;
}

bool TryReopen(Link& link, const ReopenTarget& target) {
  // Whatever is left of the lost link (its dead descriptor or handle) goes
  // first, as before every open.
  CloseCurrentLink(link);
  switch (target.kind) {
    case kPortSerial:
      // A device that is not back fails the open at once (no such file, no
      // such device); one that is back but not ready fails the link test.
      return OpenSerialLink(link, target.serialName, target.line, target.linkTest).has_value();
    case kPortNetwork:
      return OpenNetworkLink(link, target.network, target.linkTest, kReconnectConnectMs)
          .has_value();
    case kPortUsbApi:
      return ReopenUsbApi(link, target);
    case kPortUsbPrinter:
      return ReopenUsbPrinter(link, target);
    default:
      return false;
  }
}

std::int32_t BytesTheLastWriteTook(const Link& link, std::int32_t count) {
  return std::clamp(link.Record().WrittenTotal.load(), 0, std::max(count, 0));
}

}  // namespace kestra::link
