/*
 * Wraps each device the real opener returns in a decorator that shares one atomic flag with the
 * opener, so SetUnplugged reaches devices already open as well as later opens. While the flag is
 * set, each forwarding call fails with errno ENODEV before it reaches the real device. Close,
 * LastError and Vanished read the flag too, but Close still closes the real device.
 */
#include "support/unpluggable_serial.h"

#include <cerrno>
#include <cstring>

namespace kestra::test {
namespace {

class UnpluggableDevice final : public link::SerialDevice {
 public:
  UnpluggableDevice(std::unique_ptr<link::SerialDevice> real,
                    std::shared_ptr<std::atomic<bool>> unplugged)
      : real_(std::move(real)), unplugged_(std::move(unplugged)) {}

  bool Configure(const link::SerialLineSettings& settings) override {
    // Pulled() is checked first, so an unplugged device never reaches the real call and errno
    // stays ENODEV.
    return !Pulled() && real_->Configure(settings);
  }
  std::int32_t Write(const char* data, std::int32_t count) override {
    return Pulled() ? -1 : real_->Write(data, count);
  }
  bool WaitWritable(std::uint32_t timeoutMs) override {
    return !Pulled() && real_->WaitWritable(timeoutMs);
  }
  std::int32_t OutQueue() override { return Pulled() ? -1 : real_->OutQueue(); }
  std::int32_t Read(char* buffer, std::int32_t size) override {
    return Pulled() ? -1 : real_->Read(buffer, size);
  }
  bool WaitReadable(std::uint32_t timeoutMs) override {
    return !Pulled() && real_->WaitReadable(timeoutMs);
  }
  std::int32_t InQueue() override { return Pulled() ? -1 : real_->InQueue(); }
  bool PurgeOutput() override { return !Pulled() && real_->PurgeOutput(); }
  bool PurgeInput() override { return !Pulled() && real_->PurgeInput(); }
  // The descriptor is closed either way; the settings cannot be given back
  // to a device that is gone.
  bool Close() override {
    const bool closed = real_->Close();
    return closed && !unplugged_->load();
  }
  std::string LastError() const override {
    // While unplugged, the real device's own error text is replaced by ENODEV's, matching the
    // errno that Pulled() sets.
    return unplugged_->load() ? std::strerror(ENODEV) : real_->LastError();
  }
  bool Vanished() const override { return unplugged_->load() || real_->Vanished(); }

 private:
  bool Pulled() const {
    if (!unplugged_->load()) return false;
    // Pulled() sets errno as well as returning true, so a caller that reads errno after a failed
    // call sees ENODEV.
    errno = ENODEV;
    return true;
  }

  std::unique_ptr<link::SerialDevice> real_;
  std::shared_ptr<std::atomic<bool>> unplugged_;
};

}  // namespace

std::unique_ptr<link::SerialDevice> UnpluggableSerialOpener::Open(const std::string& path,
                                                                  std::string& error) {
  // The open is refused before the real opener is touched, so no descriptor is opened while
  // unplugged.
  if (unplugged_->load()) {
    error = std::strerror(ENODEV);
    return nullptr;
  }
  std::unique_ptr<link::SerialDevice> real = real_.Open(path, error);
  if (!real) return nullptr;
  // The wrapper becomes a second owner of the flag, so the flag lives as long as the device even
  // if the opener goes first.
  return std::make_unique<UnpluggableDevice>(std::move(real), unplugged_);
}

}  // namespace kestra::test
