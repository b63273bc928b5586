// USB API mode (PortKind 2) on libusb.
//
// In this mode the printer shows a vendor-specific interface with no class
// the system could recognise it by, so the devices are named by their
// vendor:product pairs in the environment variable KESTRA_USB_IDS, e.g.
// "1234:5678,abcd:0001". Device index n is the n-th matching device in the
// order libusb lists them. Opening a device claims the first interface that
// has a bulk OUT endpoint (the kernel driver, if any, is detached while it is
// claimed) and talks through that OUT endpoint and the interface's first bulk
// IN endpoint. Handles are small positive numbers handed out in turn.
//
// SetUSBTimeouts(handle, writeSeconds, readMs): a write waits up to
// writeSeconds seconds for the printer to take the data (5 s for commands,
// 50 s for a download); a read polls for at most readMs milliseconds, never
// more than kMaxReadPollMs, and returns 0 when nothing came. libusb reads
// whole packets, so a read fetches a packet-aligned chunk and keeps what does
// not fit the caller's buffer for the next read: nothing is lost.
//
// A printer unplugged while its handle is open fails every transfer with
// LIBUSB_ERROR_NO_DEVICE: from the first one GoneReason says so for that
// handle, until it is closed.
//
// libusb is started on the first OpenDeviceX, not at construction.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "link/usb_libraries.h"

struct libusb_context;

namespace kestra::platform {

struct UsbId {
  std::uint16_t vendor;
  std::uint16_t product;
  bool operator==(const UsbId&) const = default;
};

// Parses "vvvv:pppp,vvvv:pppp" (hexadecimal, blanks allowed around items);
// malformed items are skipped.
std::vector<UsbId> ParseUsbIds(std::string_view text);

// The pairs from KESTRA_USB_IDS; empty when it is unset.
std::vector<UsbId> ConfiguredUsbIds();

// Whether a libusb result (a libusb_error value) means the device is gone:
// only LIBUSB_ERROR_NO_DEVICE. A stall, a time-out or a failed transfer
// (LIBUSB_ERROR_IO, which a printer's bad cable can give for one transfer)
// leave the handle usable.
bool LibusbResultMeansDeviceGone(int result);

class LibusbApiLibrary final : public link::UsbApiLibrary {
 public:
  static constexpr std::int32_t kMaxReadPollMs = 100;

  LibusbApiLibrary();
  ~LibusbApiLibrary() override;

  std::int32_t OpenDeviceX(std::int32_t index) override;
  std::int32_t CloseDevice(std::int32_t handle) override;
  std::int32_t SetUSBTimeouts(std::int32_t handle, std::int32_t first,
                              std::int32_t second) override;
  std::int32_t uWrite(std::int32_t handle, std::int32_t pipe, const char* data,
                      std::int32_t count) override;
  std::int32_t uRead(std::int32_t handle, std::int32_t pipe, char* buffer,
                     std::int32_t size) override;
  std::string GoneReason(std::int32_t handle) override;
  // Read when the device is opened: vendor, product and serial number.
  std::string DeviceIdentity(std::int32_t handle) override;

 private:
  struct ContextCloser {
    void operator()(libusb_context* context) const;
  };
  class OpenDevice;

  libusb_context* Context();  // started on first use; nullptr when libusb cannot start
  std::shared_ptr<OpenDevice> Find(std::int32_t handle);

  std::mutex mutex_;
  std::unique_ptr<libusb_context, ContextCloser> context_;
  // Declared after the context so that the devices close before it ends.
  std::map<std::int32_t, std::shared_ptr<OpenDevice>> devices_;
  std::int32_t nextHandle_ = 1;
};

// The process's instance, for the link's real backends.
link::UsbApiLibrary& LibusbApi();

}  // namespace kestra::platform
