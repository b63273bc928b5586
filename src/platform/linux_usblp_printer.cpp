#include "platform/usblp_printer.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/device_access.h"
#include "platform/posix_device_gone.h"

namespace kestra::platform {
namespace {

// The suffix number of an "lpN" name; -1 for any other name.
long NodeNumber(const std::string& name) {
  if (name.size() < 3 || name.compare(0, 2, "lp") != 0) return -1;
  long number = 0;
  const char* first = name.data() + 2;
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc{} || end != last ||
      !std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) {
    return -1;
  }
  return number;
}

}  // namespace

std::string UsblpFolder() {
  const char* folder = std::getenv("KESTRA_USBLP_DIR");
  return folder && *folder ? folder : "/dev/usb";
}

std::vector<std::string> UsblpNodes(const std::string& folder) {
  std::vector<std::pair<long, std::string>> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    const long number = NodeNumber(name);
    if (number >= 0) found.emplace_back(number, it->path().string());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& [number, path] : found) paths.push_back(std::move(path));
  return paths;
}

std::int32_t UsblpPrinterLibrary::EnumQzUSBPrinter() {
  return static_cast<std::int32_t>(UsblpNodes(UsblpFolder()).size());
}

std::int32_t UsblpPrinterLibrary::OpenQzUSBPrinter(std::int32_t number) {
  const std::vector<std::string> nodes = UsblpNodes(UsblpFolder());
  if (number < 1 || static_cast<std::size_t>(number) > nodes.size()) return 0;
  const std::string& node = nodes[number - 1];
  link::UniqueFd fd(::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    // The usblp nodes belong to the group lp unless the udev rule gave the
    // user at the seat access: say so instead of failing without a reason.
    NoteIfAccessRefused(node, errno);
    return 0;
  }
  std::lock_guard lock(mutex_);
  node_ = std::make_shared<link::UniqueFd>(std::move(fd));
  goneError_ = 0;
  return number;
}

std::int32_t UsblpPrinterLibrary::CloseQzUSBPrinter() {
  std::lock_guard lock(mutex_);
  node_.reset();
  return 1;
}

std::int32_t UsblpPrinterLibrary::SetPortTimeout(std::int32_t first, std::int32_t second) {
  std::lock_guard lock(mutex_);
  writeTimeoutMs_ = std::max(first, 0);
  readPollMs_ = std::clamp(second, 0, kMaxReadPollMs);
  return 1;
}

std::shared_ptr<link::UniqueFd> UsblpPrinterLibrary::OpenNode() {
  std::lock_guard lock(mutex_);
  return node_;
}

std::int32_t UsblpPrinterLibrary::WriteQzUSBPrinter(const char* data, std::int32_t count) {
  const std::shared_ptr<link::UniqueFd> node = OpenNode();
  if (!node || count < 0) return -1;
  std::int32_t timeoutMs;
  {
    std::lock_guard lock(mutex_);
    timeoutMs = writeTimeoutMs_;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::int32_t written = 0;
  bool failed = false;
  while (written < count) {
    const ssize_t n =
        ::write(node->get(), data + written, static_cast<std::size_t>(count - written));
    if (n > 0) {
      written += static_cast<std::int32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {  // the printer went away or refused the data
      Fail(errno);
      failed = true;
      break;
    }
    // usblp takes one transfer at a time; wait until the printer has taken
    // the last one.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{node->get(), POLLOUT, 0};
    if (::poll(&ready, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
      Fail(errno);
      failed = true;
      break;
    }
  }
  // A time-out reports what the printer took; a failure with nothing taken
  // is an error.
  return failed && written == 0 ? -1 : written;
}

std::int32_t UsblpPrinterLibrary::ReadQzUSBPrinter(char* buffer, std::int32_t size) {
  const std::shared_ptr<link::UniqueFd> node = OpenNode();
  if (!node) return -1;
  if (size <= 0) return 0;
  std::int32_t pollMs;
  {
    std::lock_guard lock(mutex_);
    pollMs = readPollMs_;
  }
  pollfd ready{node->get(), POLLIN, 0};
  const int polled = ::poll(&ready, 1, pollMs);
  if (polled < 0) return errno == EINTR ? 0 : Fail(errno);
  if (polled == 0) return 0;
  const ssize_t n = ::read(node->get(), buffer, static_cast<std::size_t>(size));
  if (n > 0) return static_cast<std::int32_t>(n);
  // A node whose printer is gone polls as hung up; a read there either
  // fails (ENODEV, EIO) or finds nothing, and nothing will come again.
  if (n == 0 && (ready.revents & POLLHUP) != 0) return Fail(EIO);
  if (n == 0) return 0;
  return errno == EAGAIN || errno == EINTR ? 0 : Fail(errno);
}

std::int32_t UsblpPrinterLibrary::Fail(int error) {
  if (ErrnoMeansDeviceGone(error)) {
    int none = 0;
    goneError_.compare_exchange_strong(none, error);
  }
  return -1;
}

std::string UsblpPrinterLibrary::GoneReason() {
  const int error = goneError_.load();
  return error == 0 ? std::string{} : std::strerror(error);
}

link::UsbPrinterLibrary& UsblpPrinters() {
  static UsblpPrinterLibrary library;
  return library;
}

}  // namespace kestra::platform
