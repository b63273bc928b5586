#include "support/fake_usb_libraries.h"

#include <algorithm>
#include <cstring>

#include "link/access_refusal.h"

namespace kestra::test {
namespace {

std::string Line(const char* name, std::initializer_list<std::int32_t> args) {
  std::string line = name;
  for (std::int32_t arg : args) line += " " + std::to_string(arg);
  return line;
}

std::int32_t FillFrom(std::deque<FakeUsbReply>& replies, char* buffer, std::int32_t size) {
  if (replies.empty()) return 0;
  const FakeUsbReply reply = std::move(replies.front());
  replies.pop_front();
  // The buffer gets the reply's bytes and, where the count claims more, zeros:
  // never more than it holds.
  const auto room = static_cast<std::size_t>(std::max(size, 0));
  const std::size_t copied = std::min(reply.bytes.size(), room);
  const std::size_t claimed = std::min(static_cast<std::size_t>(std::max(reply.count, 0)), room);
  std::memcpy(buffer, reply.bytes.data(), copied);
  if (claimed > copied) std::memset(buffer + copied, 0, claimed - copied);
  return reply.count;
}

}  // namespace

FakeUsbDevice* FakeUsbApiLibrary::DeviceOf(std::int32_t handle) {
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : &devices_[found->second];
}

std::int32_t FakeUsbApiLibrary::OpenDeviceX(std::int32_t index) {
  std::lock_guard lock(mutex_);
  std::int32_t result = -1;
  const auto found = devices_.find(index);
  if (found != devices_.end()) {
    if (found->second.openResult) {
      result = *found->second.openResult;
    } else {
      result = nextHandle_++;
      handles_[result] = index;
    }
  }
  calls_.push_back(Line("OpenDeviceX", {index}) + " = " + std::to_string(result));
  return result;
}

std::int32_t FakeUsbApiLibrary::CloseDevice(std::int32_t handle) {
  std::lock_guard lock(mutex_);
  calls_.push_back(Line("CloseDevice", {handle}));
  return handles_.erase(handle) ? 1 : 0;
}

std::int32_t FakeUsbApiLibrary::SetUSBTimeouts(std::int32_t handle, std::int32_t first,
                                               std::int32_t second) {
  std::lock_guard lock(mutex_);
  calls_.push_back(Line("SetUSBTimeouts", {handle, first, second}));
  FakeUsbDevice* device = DeviceOf(handle);
  if (!device) return 0;
  device->timeouts = {first, second};
  return 1;
}

std::int32_t FakeUsbApiLibrary::uWrite(std::int32_t handle, std::int32_t pipe, const char* data,
                                       std::int32_t count) {
  std::lock_guard lock(mutex_);
  calls_.push_back(Line("uWrite", {handle, pipe, count}));
  FakeUsbDevice* device = DeviceOf(handle);
  if (!device) return -1;
  std::int32_t result = count;
  if (!device->writeResults.empty()) {
    result = device->writeResults.front();
    device->writeResults.pop_front();
  }
  if (result > 0) device->written.append(data, static_cast<std::size_t>(std::min(result, count)));
  return result;
}

std::int32_t FakeUsbApiLibrary::uRead(std::int32_t handle, std::int32_t pipe, char* buffer,
                                      std::int32_t size) {
  std::lock_guard lock(mutex_);
  calls_.push_back(Line("uRead", {handle, pipe, size}));
  FakeUsbDevice* device = DeviceOf(handle);
  return device ? FillFrom(device->replies, buffer, size) : -1;
}

std::string FakeUsbApiLibrary::DeviceIdentity(std::int32_t handle) {
  std::lock_guard lock(mutex_);
  const FakeUsbDevice* device = DeviceOf(handle);
  return device ? device->identity : std::string();
}

void FakeUsbApiLibrary::RemoveDevice(std::int32_t index) {
  std::lock_guard lock(mutex_);
  devices_.erase(index);
  std::erase_if(handles_, [index](const auto& entry) { return entry.second == index; });
}

void FakeUsbApiLibrary::SetIdentity(std::int32_t index, const std::string& identity) {
  std::lock_guard lock(mutex_);
  devices_[index].identity = identity;
}

FakeUsbDevice& FakeUsbApiLibrary::AddDevice(std::int32_t index) {
  std::lock_guard lock(mutex_);
  return devices_[index];
}

FakeUsbDevice& FakeUsbApiLibrary::Device(std::int32_t index) {
  return AddDevice(index);
}

void FakeUsbApiLibrary::QueueReply(std::int32_t index, FakeUsbReply reply) {
  std::lock_guard lock(mutex_);
  devices_[index].replies.push_back(std::move(reply));
}

std::string FakeUsbApiLibrary::Written(std::int32_t index) {
  std::lock_guard lock(mutex_);
  return devices_[index].written;
}

std::int32_t FakeUsbApiLibrary::IndexOf(std::int32_t handle) {
  std::lock_guard lock(mutex_);
  const auto found = handles_.find(handle);
  return found == handles_.end() ? -1 : found->second;
}

std::size_t FakeUsbApiLibrary::OpenHandleCount() {
  std::lock_guard lock(mutex_);
  return handles_.size();
}

std::vector<std::string> FakeUsbApiLibrary::Calls() {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FakeUsbApiLibrary::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

std::int32_t FakeUsbPrinterLibrary::EnumQzUSBPrinter() {
  std::lock_guard lock(mutex_);
  calls_.push_back("EnumQzUSBPrinter = " + std::to_string(printerCount));
  return printerCount;
}

std::int32_t FakeUsbPrinterLibrary::OpenQzUSBPrinter(std::int32_t number) {
  std::lock_guard lock(mutex_);
  const bool opens = number >= 1 && number <= printerCount && !refusingPrinters.count(number);
  if (opens) open_ = number;
  if (!opens && !refusalHint.empty()) link::NoteAccessRefusal(refusalHint);
  const std::int32_t result = opens ? number : 0;
  calls_.push_back(Line("OpenQzUSBPrinter", {number}) + " = " + std::to_string(result));
  return result;
}

std::int32_t FakeUsbPrinterLibrary::CloseQzUSBPrinter() {
  std::lock_guard lock(mutex_);
  calls_.push_back("CloseQzUSBPrinter");
  open_ = 0;
  return 1;
}

std::int32_t FakeUsbPrinterLibrary::SetPortTimeout(std::int32_t first, std::int32_t second) {
  std::lock_guard lock(mutex_);
  calls_.push_back(Line("SetPortTimeout", {first, second}));
  timeouts_ = {first, second};
  return 1;
}

std::int32_t FakeUsbPrinterLibrary::WriteQzUSBPrinter(const char* data, std::int32_t count) {
  std::lock_guard lock(mutex_);
  calls_.push_back(Line("WriteQzUSBPrinter", {count}));
  if (open_ == 0) return -1;
  std::int32_t result = count;
  if (!writeResults_.empty()) {
    result = writeResults_.front();
    writeResults_.pop_front();
  }
  if (result > 0) written_.append(data, static_cast<std::size_t>(std::min(result, count)));
  return result;
}

std::int32_t FakeUsbPrinterLibrary::ReadQzUSBPrinter(char* buffer, std::int32_t size) {
  std::lock_guard lock(mutex_);
  calls_.push_back(Line("ReadQzUSBPrinter", {size}));
  if (open_ == 0) return -1;
  return FillFrom(replies_, buffer, size);
}

void FakeUsbPrinterLibrary::QueueReply(FakeUsbReply reply) {
  std::lock_guard lock(mutex_);
  replies_.push_back(std::move(reply));
}

void FakeUsbPrinterLibrary::QueueWriteResult(std::int32_t result) {
  std::lock_guard lock(mutex_);
  writeResults_.push_back(result);
}

std::string FakeUsbPrinterLibrary::Written() {
  std::lock_guard lock(mutex_);
  return written_;
}

std::int32_t FakeUsbPrinterLibrary::OpenPrinter() {
  std::lock_guard lock(mutex_);
  return open_;
}

std::pair<std::int32_t, std::int32_t> FakeUsbPrinterLibrary::Timeouts() {
  std::lock_guard lock(mutex_);
  return timeouts_;
}

std::vector<std::string> FakeUsbPrinterLibrary::Calls() {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FakeUsbPrinterLibrary::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace kestra::test
