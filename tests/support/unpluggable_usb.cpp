/*
 * Each wrapper holds a UsbPlug and checks it before forwarding a call to the real library. While
 * unplugged, listing and opening find nothing, transfers fail and the gone reason names a missing
 * device, while the close calls always go through. Writes go through WriteThrough, which asks Pass
 * how many bytes may go before a scheduled unplug and forwards only those. Pass draws on an atomic
 * byte budget, so a test thread can arm it while the link writes.
 */
#include "support/unpluggable_usb.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kestra::test {

void UsbPlug::SetUnplugged(bool unplugged) {
  // Setting the state by hand cancels any pending UnplugAfter, so plugging back in does not unplug
  // again at an old mark.
  bytesLeft_ = -1;
  unplugged_ = unplugged;
}

void UsbPlug::UnplugAfter(std::int64_t bytes) {
  // The plugged state is left as it is; with 0, the next write of one or more bytes unplugs at
  // once and passes none.
  bytesLeft_ = bytes;
}

std::int32_t UsbPlug::Pass(std::int32_t count) {
  if (unplugged_.load()) return 0;
  std::int64_t left = bytesLeft_.load();
  // On failure, compare_exchange_weak reloads left and the loop retries, so concurrent writes
  // together never pass more bytes than the budget held.
  for (;;) {
    if (left < 0) return count;
    // Example: with 10 left, a 16-byte write passes 10, leaves 0 and unplugs. A 10-byte write
    // passes all 10 and stays plugged; the next write then passes 0 and unplugs.
    const std::int64_t passed = std::min<std::int64_t>(std::max(count, 0), left);
    if (bytesLeft_.compare_exchange_weak(left, left - passed)) {
      if (left - passed == 0 && passed < count) unplugged_ = true;
      return static_cast<std::int32_t>(passed);
    }
  }
}

namespace {

// The bytes before the unplug go through; the rest are lost with the device.
template <typename Write>
std::int32_t WriteThrough(UsbPlug& plug, std::int32_t count, Write write) {
  if (plug.Unplugged()) return -1;
  const std::int32_t passed = plug.Pass(count);
  // Nothing was cut off, so the real write's own result is returned unchanged.
  if (passed == count) return write(count);
  if (passed == 0) return -1;
  // Only the bytes before the mark reach the real library, and a real failure still reads as -1.
  const std::int32_t written = write(passed);
  return written < 0 ? -1 : written;
}

}  // namespace

std::int32_t UnpluggableUsbApi::OpenDeviceX(std::int32_t index) {
  return plug.Unplugged() ? -1 : real_.OpenDeviceX(index);
}

std::int32_t UnpluggableUsbApi::CloseDevice(std::int32_t handle) {
  // Closing is forwarded even while unplugged, so a handle opened before the unplug is still
  // released.
  return real_.CloseDevice(handle);
}

std::int32_t UnpluggableUsbApi::SetUSBTimeouts(std::int32_t handle, std::int32_t first,
                                               std::int32_t second) {
  return plug.Unplugged() ? 0 : real_.SetUSBTimeouts(handle, first, second);
}

std::int32_t UnpluggableUsbApi::uWrite(std::int32_t handle, std::int32_t pipe, const char* data,
                                       std::int32_t count) {
  return WriteThrough(plug, count,
                      [&](std::int32_t n) { return real_.uWrite(handle, pipe, data, n); });
}

std::int32_t UnpluggableUsbApi::uRead(std::int32_t handle, std::int32_t pipe, char* buffer,
                                      std::int32_t size) {
  return plug.Unplugged() ? -1 : real_.uRead(handle, pipe, buffer, size);
}

std::string UnpluggableUsbApi::GoneReason(std::int32_t handle) {
  // The libusb wording here differs from the printer library's strerror(ENODEV) text below, as
  // each library words it.
  return plug.Unplugged() ? kLibusbNoDevice : real_.GoneReason(handle);
}

std::string UnpluggableUsbApi::DeviceIdentity(std::int32_t handle) {
  return plug.Unplugged() ? std::string() : real_.DeviceIdentity(handle);
}

std::int32_t UnpluggableUsbPrinter::EnumQzUSBPrinter() {
  return plug.Unplugged() ? 0 : real_.EnumQzUSBPrinter();
}

std::int32_t UnpluggableUsbPrinter::OpenQzUSBPrinter(std::int32_t number) {
  return plug.Unplugged() ? 0 : real_.OpenQzUSBPrinter(number);
}

std::int32_t UnpluggableUsbPrinter::CloseQzUSBPrinter() {
  return real_.CloseQzUSBPrinter();
}

std::int32_t UnpluggableUsbPrinter::SetPortTimeout(std::int32_t first, std::int32_t second) {
  return real_.SetPortTimeout(first, second);
}

std::int32_t UnpluggableUsbPrinter::WriteQzUSBPrinter(const char* data, std::int32_t count) {
  return WriteThrough(plug, count,
                      [&](std::int32_t n) { return real_.WriteQzUSBPrinter(data, n); });
}

std::int32_t UnpluggableUsbPrinter::ReadQzUSBPrinter(char* buffer, std::int32_t size) {
  return plug.Unplugged() ? -1 : real_.ReadQzUSBPrinter(buffer, size);
}

std::string UnpluggableUsbPrinter::GoneReason() {
  return plug.Unplugged() ? std::strerror(ENODEV) : real_.GoneReason();
}

}  // namespace kestra::test
