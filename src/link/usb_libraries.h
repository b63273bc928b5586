// The two ways a USB label printer is reached, shaped as the printer maker's
// libraries were: API mode (a device index 0..7 gives an integer handle;
// writes and reads name the handle and a fixed pipe argument) and
// printer-class mode (printers numbered from 1; the library keeps the one open
// printer itself). The link calls only these operations and relies only on the
// results documented here. Real backends: libusb (API mode) and the kernel's
// usblp nodes (printer class); tests use fakes.
//
// A printer unplugged in the middle of a transfer fails the call it was in
// like any other failure; GoneReason then tells the two apart, so the link
// can be marked lost (Link::DeviceLost) as a pulled serial adapter is.
#pragma once

#include <cstdint>
#include <string>

namespace kestra::link {

class UsbApiLibrary {
 public:
  virtual ~UsbApiLibrary() = default;
  // 1 or more: an open handle to the device at that index; below 1: none there.
  virtual std::int32_t OpenDeviceX(std::int32_t index) = 0;
  virtual std::int32_t CloseDevice(std::int32_t handle) = 0;
  virtual std::int32_t SetUSBTimeouts(std::int32_t handle, std::int32_t first,
                                      std::int32_t second) = 0;
  // Bytes written; the write succeeded when that equals count.
  virtual std::int32_t uWrite(std::int32_t handle, std::int32_t pipe, const char* data,
                              std::int32_t count) = 0;
  // Bytes placed in buffer (0 when nothing is pending), never more than size;
  // a negative value is an error.
  virtual std::int32_t uRead(std::int32_t handle, std::int32_t pipe, char* buffer,
                             std::int32_t size) = 0;
  // Why the device behind handle is gone ("No such device"), once a call on
  // it failed because the printer was unplugged; empty while it is there,
  // for a handle that is not open, and from a library that cannot tell.
  virtual std::string GoneReason(std::int32_t /*handle*/) { return {}; }
  // Who the device behind an open handle is, as "vvvv:pppp:serial" (vendor
  // and product in four lower-case hex digits, then the serial number string,
  // empty when the printer has none). A printer that comes back after an
  // unplug may sit at another index, and another printer of the same model at
  // its old one: only this tells them apart. Empty from a library that cannot
  // tell and for a handle that is not open.
  virtual std::string DeviceIdentity(std::int32_t /*handle*/) { return {}; }
};

class UsbPrinterLibrary {
 public:
  virtual ~UsbPrinterLibrary() = default;
  virtual std::int32_t EnumQzUSBPrinter() = 0;
  // Nonzero on success, 0 when the printer cannot be opened. number is 1-based.
  virtual std::int32_t OpenQzUSBPrinter(std::int32_t number) = 0;
  virtual std::int32_t CloseQzUSBPrinter() = 0;
  virtual std::int32_t SetPortTimeout(std::int32_t first, std::int32_t second) = 0;
  virtual std::int32_t WriteQzUSBPrinter(const char* data, std::int32_t count) = 0;
  virtual std::int32_t ReadQzUSBPrinter(char* buffer, std::int32_t size) = 0;
  // Why the open printer is gone, once a call on it failed because it was
  // unplugged; empty while it is there and from a library that cannot tell.
  // Opening a printer forgets it.
  virtual std::string GoneReason() { return {}; }
};

}  // namespace kestra::link
