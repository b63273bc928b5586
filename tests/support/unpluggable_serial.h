// A serial backend whose device can be pulled out, as a USB serial adapter
// is: it wraps the real backend (the virtual printer's pseudo-terminal stays
// the line) and, once unplugged, every call on an open device fails as the
// kernel fails them for a vanished adapter (ENODEV, "No such device"), and
// opening fails too until it is plugged in again. A pseudo-terminal cannot
// vanish by itself. Closing still closes the real descriptor, so a test can
// count descriptors across an unplug.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "link/serial_device.h"

namespace kestra::test {

class UnpluggableSerialOpener final : public link::SerialDeviceOpener {
 public:
  explicit UnpluggableSerialOpener(link::SerialDeviceOpener& real) : real_(real) {}

  std::unique_ptr<link::SerialDevice> Open(const std::string& path, std::string& error) override;

  void SetUnplugged(bool unplugged) { unplugged_->store(unplugged); }

 private:
  link::SerialDeviceOpener& real_;
  std::shared_ptr<std::atomic<bool>> unplugged_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace kestra::test
