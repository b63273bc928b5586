// How the program drives the two USB libraries: the fixed call orders that
// the port dialog, the reset action, the file download and the exit use.
//
// API mode (PortKind 2) finds printers by trying device indices 0 to 7; each
// index that opens becomes an entry "QZUSB-<index + 1>", and opening an entry
// reads the index back from its seventh character. Printer-class mode
// (PortKind 3) is only offered when API mode found nothing; its entries are
// the printer numbers "1" to "n" and the library keeps the open printer
// itself. Every function here works on the handle and the backends of the
// link it is given, and never shows anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/link.h"

namespace kestra::link {

// The time-outs each use sets; their units are those of the libraries.
inline constexpr std::int32_t kApiOpenTimeoutFirst = 5;
inline constexpr std::int32_t kApiOpenTimeoutSecond = 5;
inline constexpr std::int32_t kApiDownloadTimeoutFirst = 50;
inline constexpr std::int32_t kApiDownloadTimeoutSecond = 120;
inline constexpr std::int32_t kPrinterPortTimeoutFirst = 45000;
inline constexpr std::int32_t kPrinterPortTimeoutSecond = 100;

// An open API-mode link holds its device, which would then not answer the
// listing: when PortKind is 2 and UsbHandle is not -1, close it and set
// UsbHandle to -1.
void CloseApiLinkBeforeListing(Link& link);

// Tries indices 0 to 7 and returns "QZUSB-<index + 1>" for each that opens,
// closing each handle again at once.
std::vector<std::string> ListApiModeEntries(Link& link);

// Asks the printer-class library how many printers there are and returns
// "1" to "n" (empty for none).
std::vector<std::string> ListPrinterClassEntries(Link& link);

struct UsbListing {
  std::vector<std::string> entries;
  bool printerClassMode = false;  // the entries are printer-class numbers
};

// The whole listing road: close an open API-mode link, list API-mode devices,
// and only when there are none fall back to the printer-class library.
UsbListing ListUsbEntries(Link& link);

// Opens the API-mode entry ("QZUSB-5" opens index 4) into UsbHandle and sets
// the link's time-outs (5, 5). False, with the library's result left in
// UsbHandle, when the entry names no index or the device does not open.
bool OpenApiModeEntry(Link& link, const std::string& entry);

// Opens printer number listPosition + 1 into UsbHandle after closing whatever
// the printer-class library holds, and sets its time-outs (45000, 100). False
// when the library returns 0 (UsbHandle then holds 0).
bool OpenPrinterClassEntry(Link& link, std::int32_t listPosition);

// The file download's time-outs for the open USB link: SetUSBTimeouts(handle,
// 50, 120) on kind 2, SetPortTimeout(45000, 100) on kind 3, nothing otherwise.
void SetDownloadUsbTimeouts(Link& link);

// Closes the USB link of the current PortKind (kind 2: CloseDevice(UsbHandle)
// unless UsbHandle is already -1; kind 3: CloseQzUSBPrinter()) and sets
// UsbHandle to -1. Other kinds are left alone. PortOpen and PortKind are the
// caller's.
void CloseUsbLink(Link& link);

}  // namespace kestra::link
