// The two USB libraries with a printer that can be pulled out mid-transfer:
// each wraps a real library (the usblp backend on the virtual printer's
// pseudo-terminal, or the in-memory fake) and, once unplugged, fails every
// transfer and says the device is gone, as libusb (LIBUSB_ERROR_NO_DEVICE)
// and usblp (ENODEV) do for a printer unplugged under an open handle. While
// unplugged no printer is listed or opens; plugging back in lets the same
// printer open again.
//
// UnplugAfter(n) pulls the printer out in the middle of a write, once n more
// bytes have gone through: the write that crosses the mark delivers the bytes
// before it and reports only those, like a transfer the unplug cut off. So a
// test strikes at the same byte on every run, however loaded the machine.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "link/usb_libraries.h"

namespace kestra::test {

// Whether the printer is in, shared by the library and the test.
class UsbPlug {
 public:
  void SetUnplugged(bool unplugged);
  void UnplugAfter(std::int64_t bytes);
  bool Unplugged() const { return unplugged_.load(); }
  // How many of count bytes may go through before the unplug (all of them
  // when none is due); pulls the printer out when the mark is reached.
  std::int32_t Pass(std::int32_t count);

 private:
  std::atomic<bool> unplugged_{false};
  std::atomic<std::int64_t> bytesLeft_{-1};  // -1: no unplug due
};

class UnpluggableUsbApi final : public link::UsbApiLibrary {
 public:
  explicit UnpluggableUsbApi(link::UsbApiLibrary& real) : real_(real) {}

  std::int32_t OpenDeviceX(std::int32_t index) override;
  std::int32_t CloseDevice(std::int32_t handle) override;
  std::int32_t SetUSBTimeouts(std::int32_t handle, std::int32_t first,
                              std::int32_t second) override;
  std::int32_t uWrite(std::int32_t handle, std::int32_t pipe, const char* data,
                      std::int32_t count) override;
  std::int32_t uRead(std::int32_t handle, std::int32_t pipe, char* buffer,
                     std::int32_t size) override;
  std::string GoneReason(std::int32_t handle) override;
  std::string DeviceIdentity(std::int32_t handle) override;

  UsbPlug plug;

 private:
  link::UsbApiLibrary& real_;
};

class UnpluggableUsbPrinter final : public link::UsbPrinterLibrary {
 public:
  explicit UnpluggableUsbPrinter(link::UsbPrinterLibrary& real) : real_(real) {}

  std::int32_t EnumQzUSBPrinter() override;
  std::int32_t OpenQzUSBPrinter(std::int32_t number) override;
  std::int32_t CloseQzUSBPrinter() override;
  std::int32_t SetPortTimeout(std::int32_t first, std::int32_t second) override;
  std::int32_t WriteQzUSBPrinter(const char* data, std::int32_t count) override;
  std::int32_t ReadQzUSBPrinter(char* buffer, std::int32_t size) override;
  std::string GoneReason() override;

  UsbPlug plug;

 private:
  link::UsbPrinterLibrary& real_;
};

// What libusb says of a device unplugged under its handle.
inline constexpr const char* kLibusbNoDevice = "No such device (it may have been disconnected)";

}  // namespace kestra::test
