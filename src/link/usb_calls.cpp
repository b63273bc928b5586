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

void CloseApiLinkBeforeListing() {
  LinkStateRecord& link = LinkState();
  if (link.PortKind == kPortUsbApi && link.UsbHandle != -1) {
    Backends().usbApi->CloseDevice(link.UsbHandle);
    link.UsbHandle = -1;
  }
}

std::vector<std::string> ListApiModeEntries() {
  UsbApiLibrary& api = *Backends().usbApi;
  std::vector<std::string> entries;
  for (std::int32_t index = 0; index < kApiModeIndexCount; ++index) {
    const std::int32_t handle = api.OpenDeviceX(index);
    if (handle < 1) continue;
    entries.push_back(kApiModeEntryPrefix + std::to_string(index + 1));
    api.CloseDevice(handle);
  }
  return entries;
}

std::vector<std::string> ListPrinterClassEntries() {
  std::vector<std::string> entries;
  const std::int32_t count = Backends().usbPrinter->EnumQzUSBPrinter();
  for (std::int32_t number = 1; number <= count; ++number)
    entries.push_back(std::to_string(number));
  return entries;
}

UsbListing ListUsbEntries() {
  CloseApiLinkBeforeListing();
  UsbListing listing;
  listing.entries = ListApiModeEntries();
  if (listing.entries.empty()) {
    listing.entries = ListPrinterClassEntries();
    listing.printerClassMode = !listing.entries.empty();
  }
  return listing;
}

bool OpenApiModeEntry(const std::string& entry) {
  if (entry.size() <= kEntryNumberPosition) return false;
  const char digit = entry[kEntryNumberPosition];
  if (digit < '1' || digit > '9') return false;
  UsbApiLibrary& api = *Backends().usbApi;
  const std::int32_t handle = api.OpenDeviceX(digit - '1');
  LinkState().UsbHandle = handle;
  // The library's contract is "1 or more is a handle"; a 0 is no device
  // either, not only -1, or the link would count as open with nothing there.
  if (handle < 1) return false;
  api.SetUSBTimeouts(handle, kApiOpenTimeoutFirst, kApiOpenTimeoutSecond);
  return true;
}

bool OpenPrinterClassEntry(std::int32_t listPosition) {
  UsbPrinterLibrary& printer = *Backends().usbPrinter;
  printer.CloseQzUSBPrinter();
  const std::int32_t handle = printer.OpenQzUSBPrinter(listPosition + 1);
  LinkState().UsbHandle = handle;
  if (handle == 0) return false;
  printer.SetPortTimeout(kPrinterPortTimeoutFirst, kPrinterPortTimeoutSecond);
  return true;
}

void SetDownloadUsbTimeouts() {
  LinkStateRecord& link = LinkState();
  if (link.PortKind == kPortUsbApi) {
    Backends().usbApi->SetUSBTimeouts(link.UsbHandle, kApiDownloadTimeoutFirst,
                                      kApiDownloadTimeoutSecond);
  } else if (link.PortKind == kPortUsbPrinter) {
    Backends().usbPrinter->SetPortTimeout(kPrinterPortTimeoutFirst, kPrinterPortTimeoutSecond);
  }
}

void CloseUsbLink() {
  LinkStateRecord& link = LinkState();
  if (link.PortKind == kPortUsbApi) {
    if (link.UsbHandle != -1) Backends().usbApi->CloseDevice(link.UsbHandle);
  } else if (link.PortKind == kPortUsbPrinter) {
    Backends().usbPrinter->CloseQzUSBPrinter();
  } else {
    return;
  }
  link.UsbHandle = -1;
}

}  // namespace kestra::link
