#include "link/usb_calls.h"

#include "link/link_state.h"
#include "link/usb_libraries.h"

namespace kestra::link {
namespace {

constexpr std::int32_t kApiModeIndexCount = 8;
constexpr const char* kApiModeEntryPrefix = "QZUSB-";
// The entry's seventh character is its device number, one digit.
constexpr std::size_t kEntryNumberPosition = 6;

}  // namespace

// A system without a USB backend (Windows, for now) lists no USB printers
// and opens none: the port dialog then offers nothing to open, where a
// missing library must not bring the window down.

void CloseApiLinkBeforeListing(Link& link) {
  LinkStateRecord& record = link.Record();
  if (record.PortKind == kPortUsbApi && record.UsbHandle != -1 && link.Backends().usbApi) {
    link.Backends().usbApi->CloseDevice(record.UsbHandle);
    record.UsbHandle = -1;
  }
}

std::vector<std::string> ListApiModeEntries(Link& link) {
  std::vector<std::string> entries;
  if (link.Backends().usbApi == nullptr) return entries;
  UsbApiLibrary& api = *link.Backends().usbApi;
  for (std::int32_t index = 0; index < kApiModeIndexCount; ++index) {
    const std::int32_t handle = api.OpenDeviceX(index);
    if (handle < 1) continue;
    entries.push_back(kApiModeEntryPrefix + std::to_string(index + 1));
    api.CloseDevice(handle);
  }
  return entries;
}

std::vector<std::string> ListPrinterClassEntries(Link& link) {
  std::vector<std::string> entries;
  if (link.Backends().usbPrinter == nullptr) return entries;
  const std::int32_t count = link.Backends().usbPrinter->EnumQzUSBPrinter();
  for (std::int32_t number = 1; number <= count; ++number)
    entries.push_back(std::to_string(number));
  return entries;
}

UsbListing ListUsbEntries(Link& link) {
  CloseApiLinkBeforeListing(link);
  UsbListing listing;
  listing.entries = ListApiModeEntries(link);
  if (listing.entries.empty()) {
    listing.entries = ListPrinterClassEntries(link);
    listing.printerClassMode = !listing.entries.empty();
  }
  return listing;
}

bool OpenApiModeEntry(Link& link, const std::string& entry) {
  if (entry.size() <= kEntryNumberPosition) return false;
  const char digit = entry[kEntryNumberPosition];
  if (digit < '1' || digit > '9' || link.Backends().usbApi == nullptr) return false;
  UsbApiLibrary& api = *link.Backends().usbApi;
  // A printer unplugged from the last handle is forgotten with it.
  link.NoteDeviceLost(false);
  const std::int32_t handle = api.OpenDeviceX(digit - '1');
  link.Record().UsbHandle = handle;
  // The library's contract is "1 or more is a handle"; a 0 is no device
  // either, not only -1, or the link would count as open with nothing there.
  if (handle < 1) return false;
  api.SetUSBTimeouts(handle, kApiOpenTimeoutFirst, kApiOpenTimeoutSecond);
  return true;
}

bool OpenPrinterClassEntry(Link& link, std::int32_t listPosition) {
  if (link.Backends().usbPrinter == nullptr) return false;
  UsbPrinterLibrary& printer = *link.Backends().usbPrinter;
  printer.CloseQzUSBPrinter();
  link.NoteDeviceLost(false);
  const std::int32_t handle = printer.OpenQzUSBPrinter(listPosition + 1);
  link.Record().UsbHandle = handle;
  if (handle == 0) return false;
  printer.SetPortTimeout(kPrinterPortTimeoutFirst, kPrinterPortTimeoutSecond);
  return true;
}

void SetDownloadUsbTimeouts(Link& link) {
  LinkStateRecord& record = link.Record();
  if (record.PortKind == kPortUsbApi) {
    link.Backends().usbApi->SetUSBTimeouts(record.UsbHandle, kApiDownloadTimeoutFirst,
                                           kApiDownloadTimeoutSecond);
  } else if (record.PortKind == kPortUsbPrinter) {
    link.Backends().usbPrinter->SetPortTimeout(kPrinterPortTimeoutFirst, kPrinterPortTimeoutSecond);
  }
}

void CloseUsbLink(Link& link) {
  LinkStateRecord& record = link.Record();
  if (record.PortKind == kPortUsbApi) {
    if (record.UsbHandle != -1) link.Backends().usbApi->CloseDevice(record.UsbHandle);
  } else if (record.PortKind == kPortUsbPrinter) {
    link.Backends().usbPrinter->CloseQzUSBPrinter();
  } else {
    return;
  }
  record.UsbHandle = -1;
}

}  // namespace kestra::link
