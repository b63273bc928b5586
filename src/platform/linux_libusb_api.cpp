#include "platform/libusb_api.h"

#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "codec/hex_digits.h"
#include "platform/device_access.h"

namespace kestra::platform {
namespace {

constexpr std::int32_t kDefaultWriteSeconds = 5;
constexpr std::int32_t kDefaultReadMs = 5;
// A multiple of every bulk packet size (64 at full speed, 512 at high
// speed), so a read never ends inside a packet and overflows.
constexpr int kReadChunk = 4096;

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<std::uint16_t> ParseHex16(std::string_view text) {
  if (text.size() > 4) return std::nullopt;
  const std::optional<std::uint64_t> value = codec::ParseHexNumber(text);
  if (!value) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

struct DeviceListFree {
  void operator()(libusb_device** list) const { libusb_free_device_list(list, 1); }
};
struct ConfigFree {
  void operator()(libusb_config_descriptor* config) const { libusb_free_config_descriptor(config); }
};
struct HandleClose {
  void operator()(libusb_device_handle* handle) const { libusb_close(handle); }
};
using DeviceList = std::unique_ptr<libusb_device*, DeviceListFree>;
using ConfigDescriptor = std::unique_ptr<libusb_config_descriptor, ConfigFree>;
using DeviceHandle = std::unique_ptr<libusb_device_handle, HandleClose>;

struct BulkPipes {
  int interfaceNumber = -1;
  int altSetting = 0;
  unsigned char outEndpoint = 0;
  unsigned char inEndpoint = 0;  // 0: the interface has no bulk IN
};

bool IsBulk(const libusb_endpoint_descriptor& endpoint) {
  return (endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK;
}

// The first interface setting with a bulk OUT endpoint, and its first bulk IN.
std::optional<BulkPipes> FindBulkPipes(libusb_device* device) {
  libusb_config_descriptor* raw = nullptr;
  if (libusb_get_active_config_descriptor(device, &raw) != 0) return std::nullopt;
  ConfigDescriptor config(raw);
  for (int i = 0; i < config->bNumInterfaces; ++i) {
    const libusb_interface& interface = config->interface[i];
    for (int a = 0; a < interface.num_altsetting; ++a) {
      const libusb_interface_descriptor& setting = interface.altsetting[a];
      BulkPipes pipes;
      for (int e = 0; e < setting.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
        if (!IsBulk(endpoint)) continue;
        const bool in =
            (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
        if (in && pipes.inEndpoint == 0) pipes.inEndpoint = endpoint.bEndpointAddress;
        if (!in && pipes.outEndpoint == 0) pipes.outEndpoint = endpoint.bEndpointAddress;
      }
      if (pipes.outEndpoint != 0) {
        pipes.interfaceNumber = setting.bInterfaceNumber;
        pipes.altSetting = setting.bAlternateSetting;
        return pipes;
      }
    }
  }
  return std::nullopt;
}

bool Matches(const std::vector<UsbId>& ids, libusb_device* device) {
  libusb_device_descriptor descriptor;
  if (libusb_get_device_descriptor(device, &descriptor) != 0) return false;
  const UsbId id{descriptor.idVendor, descriptor.idProduct};
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// "vvvv:pppp:serial" of an opened device: its serial number string is read
// from the device itself (an empty one when it has none or will not say), so
// it needs the open handle.
std::string IdentityOf(libusb_device* device, libusb_device_handle* handle) {
  libusb_device_descriptor descriptor;
  if (libusb_get_device_descriptor(device, &descriptor) != 0) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04x:%04x:", static_cast<unsigned>(descriptor.idVendor),
                static_cast<unsigned>(descriptor.idProduct));
  std::string identity = text;
  if (descriptor.iSerialNumber != 0) {
    unsigned char serial[128];
    const int length =
        libusb_get_string_descriptor_ascii(handle, descriptor.iSerialNumber, serial, sizeof serial);
    if (length > 0) {
      identity.append(reinterpret_cast<const char*>(serial), static_cast<std::size_t>(length));
    }
  }
  return identity;
}

// The usbfs node libusb opens for the device, as udev names it.
std::string UsbNodePath(libusb_device* device) {
  char path[32];
  std::snprintf(path, sizeof path, "/dev/bus/usb/%03u/%03u",
                static_cast<unsigned>(libusb_get_bus_number(device)),
                static_cast<unsigned>(libusb_get_device_address(device)));
  return path;
}

}  // namespace

std::vector<UsbId> ParseUsbIds(std::string_view text) {
  std::vector<UsbId> ids;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view item = Trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const auto colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    const auto vendor = ParseHex16(Trim(item.substr(0, colon)));
    const auto product = ParseHex16(Trim(item.substr(colon + 1)));
    if (vendor && product) ids.push_back({*vendor, *product});
  }
  return ids;
}

bool LibusbResultMeansDeviceGone(int result) {
  return result == LIBUSB_ERROR_NO_DEVICE;
}

std::vector<UsbId> ConfiguredUsbIds() {
  const char* text = std::getenv("KESTRA_USB_IDS");
  return text ? ParseUsbIds(text) : std::vector<UsbId>{};
}

// One claimed device. Reads and writes may run on different threads at once
// (the send and receive workers), which libusb allows; the leftover bytes of
// a read are the read side's alone.
class LibusbApiLibrary::OpenDevice {
 public:
  OpenDevice(DeviceHandle handle, const BulkPipes& pipes, std::string identity)
      : handle_(std::move(handle)), pipes_(pipes), identity_(std::move(identity)) {}
  ~OpenDevice() {
    // Releasing gives the interface back to the kernel driver that the auto
    // detach took it from.
    libusb_release_interface(handle_.get(), pipes_.interfaceNumber);
  }

  void SetTimeouts(std::int32_t writeSeconds, std::int32_t readMs) {
    // libusb reads a time-out of 0 as "wait for ever"; the smallest real
    // wait is 1 ms.
    const std::int64_t writeMs = std::int64_t{std::max(writeSeconds, 0)} * 1000;
    writeMs_ = static_cast<unsigned>(std::clamp<std::int64_t>(writeMs, 1, 3600 * 1000));
    readMs_ = static_cast<unsigned>(std::clamp(readMs, 1, kMaxReadPollMs));
  }

  std::int32_t Write(const char* data, std::int32_t count) {
    if (count < 0) return -1;
    if (count == 0) return 0;
    int transferred = 0;
    // libusb takes a non-const buffer for either direction; an OUT transfer
    // only reads it.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(data));
    const int result = libusb_bulk_transfer(handle_.get(), pipes_.outEndpoint, bytes, count,
                                            &transferred, writeMs_);
    Note(result);
    // A time-out still reports what went before it.
    if (result == 0 || result == LIBUSB_ERROR_TIMEOUT || transferred > 0) return transferred;
    return -1;
  }

  std::int32_t Read(char* buffer, std::int32_t size) {
    if (size <= 0) return 0;
    std::lock_guard lock(readMutex_);
    if (pending_.empty()) {
      if (pipes_.inEndpoint == 0) return 0;
      unsigned char chunk[kReadChunk];
      int transferred = 0;
      const int result = libusb_bulk_transfer(handle_.get(), pipes_.inEndpoint, chunk, kReadChunk,
                                              &transferred, readMs_);
      Note(result);
      if (result != 0 && result != LIBUSB_ERROR_TIMEOUT && transferred == 0) return -1;
      pending_.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(transferred));
    }
    const std::size_t taken = std::min(pending_.size(), static_cast<std::size_t>(size));
    std::memcpy(buffer, pending_.data(), taken);
    pending_.erase(0, taken);
    return static_cast<std::int32_t>(taken);
  }

  bool Gone() const { return gone_.load(); }
  const std::string& Identity() const { return identity_; }

 private:
  // The send and receive workers reach the device from their own threads;
  // whichever meets the unplug first marks it for both.
  void Note(int result) {
    if (LibusbResultMeansDeviceGone(result)) gone_ = true;
  }

  DeviceHandle handle_;
  BulkPipes pipes_;
  const std::string identity_;
  std::atomic<unsigned> writeMs_{kDefaultWriteSeconds * 1000};
  std::atomic<unsigned> readMs_{kDefaultReadMs};
  std::mutex readMutex_;
  std::string pending_;
  std::atomic<bool> gone_{false};
};

void LibusbApiLibrary::ContextCloser::operator()(libusb_context* context) const {
  libusb_exit(context);
}

LibusbApiLibrary::LibusbApiLibrary() = default;

LibusbApiLibrary::~LibusbApiLibrary() {
  devices_.clear();
  context_.reset();
}

libusb_context* LibusbApiLibrary::Context() {
  if (!context_) {
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return nullptr;
    context_.reset(context);
  }
  return context_.get();
}

std::shared_ptr<LibusbApiLibrary::OpenDevice> LibusbApiLibrary::Find(std::int32_t handle) {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(handle);
  return found == devices_.end() ? nullptr : found->second;
}

std::int32_t LibusbApiLibrary::OpenDeviceX(std::int32_t index) {
  const std::vector<UsbId> ids = ConfiguredUsbIds();
  if (ids.empty() || index < 0) return -1;
  std::lock_guard lock(mutex_);
  libusb_context* context = Context();
  if (!context) return -1;
  libusb_device** raw = nullptr;
  const ssize_t count = libusb_get_device_list(context, &raw);
  if (count < 0) return -1;
  DeviceList list(raw);
  std::int32_t seen = 0;
  libusb_device* device = nullptr;
  for (ssize_t i = 0; i < count && !device; ++i) {
    if (Matches(ids, list.get()[i]) && seen++ == index) device = list.get()[i];
  }
  if (!device) return -1;
  const std::optional<BulkPipes> pipes = FindBulkPipes(device);
  if (!pipes) return -1;
  libusb_device_handle* rawHandle = nullptr;
  if (const int opened = libusb_open(device, &rawHandle); opened != 0) {
    // The /dev/bus/usb nodes are root's unless a udev rule gives the user at
    // the seat access; name the node so the user knows which pair to add.
    if (opened == LIBUSB_ERROR_ACCESS) NoteIfAccessRefused(UsbNodePath(device), EACCES);
    return -1;
  }
  DeviceHandle handle(rawHandle);
  libusb_set_auto_detach_kernel_driver(handle.get(), 1);
  if (libusb_claim_interface(handle.get(), pipes->interfaceNumber) != 0) return -1;
  std::string identity = IdentityOf(device, handle.get());
  auto open = std::make_shared<OpenDevice>(std::move(handle), *pipes, std::move(identity));
  if (pipes->altSetting != 0 &&
      libusb_set_interface_alt_setting(rawHandle, pipes->interfaceNumber, pipes->altSetting) != 0) {
    return -1;
  }
  const std::int32_t number = nextHandle_;
  nextHandle_ = nextHandle_ == std::numeric_limits<std::int32_t>::max() ? 1 : nextHandle_ + 1;
  devices_[number] = std::move(open);
  return number;
}

std::int32_t LibusbApiLibrary::CloseDevice(std::int32_t handle) {
  std::shared_ptr<OpenDevice> device;
  {
    std::lock_guard lock(mutex_);
    const auto found = devices_.find(handle);
    if (found == devices_.end()) return 0;
    device = std::move(found->second);
    devices_.erase(found);
  }
  // A read or write still running on another thread keeps the device until
  // it returns; the last owner closes it.
  return 1;
}

std::int32_t LibusbApiLibrary::SetUSBTimeouts(std::int32_t handle, std::int32_t first,
                                              std::int32_t second) {
  const std::shared_ptr<OpenDevice> device = Find(handle);
  if (!device) return 0;
  device->SetTimeouts(first, second);
  return 1;
}

std::int32_t LibusbApiLibrary::uWrite(std::int32_t handle, std::int32_t, const char* data,
                                      std::int32_t count) {
  const std::shared_ptr<OpenDevice> device = Find(handle);
  return device ? device->Write(data, count) : -1;
}

std::int32_t LibusbApiLibrary::uRead(std::int32_t handle, std::int32_t, char* buffer,
                                     std::int32_t size) {
  const std::shared_ptr<OpenDevice> device = Find(handle);
  return device ? device->Read(buffer, size) : -1;
}

std::string LibusbApiLibrary::GoneReason(std::int32_t handle) {
  const std::shared_ptr<OpenDevice> device = Find(handle);
  if (!device || !device->Gone()) return {};
  return libusb_strerror(LIBUSB_ERROR_NO_DEVICE);
}

std::string LibusbApiLibrary::DeviceIdentity(std::int32_t handle) {
  const std::shared_ptr<OpenDevice> device = Find(handle);
  return device ? device->Identity() : std::string();
}

link::UsbApiLibrary& LibusbApi() {
  static LibusbApiLibrary library;
  return library;
}

}  // namespace kestra::platform
