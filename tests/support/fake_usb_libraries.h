// The two USB libraries in memory, scriptable, for tests of the link, the
// port dialog, the reset action and the download.
//
// FakeUsbApiLibrary: devices sit at chosen indices 0..7. OpenDeviceX hands
// out handles 1, 2, 3, ... (below 1 for an empty index, or a chosen result).
// uWrite appends the bytes to the device and returns count unless a result is
// queued; uRead returns queued replies in order (0 when none). A reply may
// carry any count, e.g. -1 or above 1000, with bytes that fill at most the
// caller's buffer.
//
// FakeUsbPrinterLibrary: printerCount printers numbered 1..n; some may refuse
// to open. It keeps one open printer as the real library does.
//
// Both log every call as a line ("OpenDeviceX 4 = 1", "SetUSBTimeouts 1 5 5",
// "uWrite 1 0 2", "CloseQzUSBPrinter", ...) so tests can check call orders.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/usb_libraries.h"

namespace kestra::test {

struct FakeUsbReply {
  std::int32_t count;
  std::string bytes;  // what lands in the buffer (clipped to its size)
};

// A reply whose count is its length.
inline FakeUsbReply Reply(std::string bytes) {
  const auto count = static_cast<std::int32_t>(bytes.size());
  return {count, std::move(bytes)};
}

struct FakeUsbDevice {
  std::string written;                     // every byte uWrite took, in order
  std::deque<FakeUsbReply> replies;        // what the next uRead calls return
  std::deque<std::int32_t> writeResults;   // results for the next uWrite calls
  std::optional<std::int32_t> openResult;  // OpenDeviceX result instead of a handle
  std::pair<std::int32_t, std::int32_t> timeouts{0, 0};
  // Who the printer says it is ("vvvv:pppp:serial"); empty: it cannot tell.
  std::string identity;
};

class FakeUsbApiLibrary final : public link::UsbApiLibrary {
 public:
  std::int32_t OpenDeviceX(std::int32_t index) override;
  std::int32_t CloseDevice(std::int32_t handle) override;
  std::int32_t SetUSBTimeouts(std::int32_t handle, std::int32_t first,
                              std::int32_t second) override;
  std::int32_t uWrite(std::int32_t handle, std::int32_t pipe, const char* data,
                      std::int32_t count) override;
  std::int32_t uRead(std::int32_t handle, std::int32_t pipe, char* buffer,
                     std::int32_t size) override;
  std::string DeviceIdentity(std::int32_t handle) override;

  // Puts a device at index and returns it for scripting.
  FakeUsbDevice& AddDevice(std::int32_t index);
  FakeUsbDevice& Device(std::int32_t index);
  // Locked helpers for scripting while another thread uses the library.
  void QueueReply(std::int32_t index, FakeUsbReply reply);
  std::string Written(std::int32_t index);
  // Takes the device at index out (its open handles die with it) or puts
  // one there with identity: a printer unplugged, or another plugged in.
  void RemoveDevice(std::int32_t index);
  void SetIdentity(std::int32_t index, const std::string& identity);
  // The device index behind an open handle; -1 for none.
  std::int32_t IndexOf(std::int32_t handle);
  std::size_t OpenHandleCount();

  std::vector<std::string> Calls();
  void ClearCalls();

 private:
  FakeUsbDevice* DeviceOf(std::int32_t handle);

  std::mutex mutex_;
  std::map<std::int32_t, FakeUsbDevice> devices_;
  std::map<std::int32_t, std::int32_t> handles_;  // handle -> index
  std::int32_t nextHandle_ = 1;
  std::vector<std::string> calls_;
};

class FakeUsbPrinterLibrary final : public link::UsbPrinterLibrary {
 public:
  std::int32_t EnumQzUSBPrinter() override;
  std::int32_t OpenQzUSBPrinter(std::int32_t number) override;
  std::int32_t CloseQzUSBPrinter() override;
  std::int32_t SetPortTimeout(std::int32_t first, std::int32_t second) override;
  std::int32_t WriteQzUSBPrinter(const char* data, std::int32_t count) override;
  std::int32_t ReadQzUSBPrinter(char* buffer, std::int32_t size) override;

  void QueueReply(FakeUsbReply reply);
  void QueueWriteResult(std::int32_t result);
  std::string Written();
  std::int32_t OpenPrinter();  // 0 when none is open
  std::pair<std::int32_t, std::int32_t> Timeouts();
  std::vector<std::string> Calls();
  void ClearCalls();

  // The scenario; set before the code under test runs.
  std::int32_t printerCount = 0;
  std::set<std::int32_t> refusingPrinters;  // numbers that do not open
  // Noted (link/access_refusal.h) when a refusing printer is opened, as the
  // real backend does when the system refuses the user access to the node.
  std::string refusalHint;

 private:
  std::mutex mutex_;
  std::int32_t open_ = 0;
  std::string written_;
  std::deque<FakeUsbReply> replies_;
  std::deque<std::int32_t> writeResults_;
  std::pair<std::int32_t, std::int32_t> timeouts_{0, 0};
  std::vector<std::string> calls_;
};

}  // namespace kestra::test
