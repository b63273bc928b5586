#include "model/in_process_port.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

namespace kestra::model {

// The printer and the one line to it, shared by the opener and the device
// open on it. Everything below is guarded by mutex.
struct InProcessPrinter {
  explicit InProcessPrinter(PrinterProfile profile) : model(std::move(profile)) {}

  std::mutex mutex;
  // Woken when answers arrive and when the open device is closed.
  std::condition_variable changed;
  PrinterModel model;
  // Answers the tool has not read yet. They belong to the line, not to the
  // printer: a new open starts with none, as after a purge.
  std::string answers;
  bool open = false;
};

namespace {

constexpr char kClosedText[] = "the port is closed";

// The model's times are any monotonic milliseconds; only their differences
// count (how long the line has been quiet).
std::int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class InProcessPrinterDevice final : public link::SerialDevice {
 public:
  explicit InProcessPrinterDevice(std::shared_ptr<InProcessPrinter> printer)
      : printer_(std::move(printer)) {}

  ~InProcessPrinterDevice() override {
    std::lock_guard lock(printer_->mutex);
    CloseLocked();
  }

  InProcessPrinterDevice(const InProcessPrinterDevice&) = delete;
  InProcessPrinterDevice& operator=(const InProcessPrinterDevice&) = delete;

  // The line carries bytes whole at any speed and parity; the printer
  // understands the tool whatever it asks for.
  bool Configure(const link::SerialLineSettings&) override {
    std::lock_guard lock(printer_->mutex);
    return !closed_ || Fail(kClosedText);
  }

  std::int32_t Write(const char* data, std::int32_t count) override {
    std::lock_guard lock(printer_->mutex);
    if (closed_) return FailCount(kClosedText);
    if (count <= 0) return 0;
    const std::string reply = printer_->model.Feed(
        std::string_view(data, static_cast<std::size_t>(count)), MonotonicMs());
    if (!reply.empty()) {
      printer_->answers += reply;
      printer_->changed.notify_all();
    }
    return count;
  }

  // Nothing ever waits to go out: the printer takes every byte as written.
  bool WaitWritable(std::uint32_t) override {
    std::lock_guard lock(printer_->mutex);
    return !closed_ || Fail(kClosedText);
  }

  std::int32_t OutQueue() override {
    std::lock_guard lock(printer_->mutex);
    return closed_ ? FailCount(kClosedText) : 0;
  }

  std::int32_t Read(char* buffer, std::int32_t size) override {
    std::lock_guard lock(printer_->mutex);
    if (closed_) return FailCount(kClosedText);
    if (size <= 0) return 0;
    std::string& answers = printer_->answers;
    const std::size_t count = std::min(answers.size(), static_cast<std::size_t>(size));
    std::memcpy(buffer, answers.data(), count);
    answers.erase(0, count);
    return static_cast<std::int32_t>(count);
  }

  bool WaitReadable(std::uint32_t timeoutMs) override {
    std::unique_lock lock(printer_->mutex);
    const bool woken = printer_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
      return closed_ || !printer_->answers.empty();
    });
    if (closed_) return Fail(kClosedText);
    return woken || Fail("timed out waiting for the printer's answer");
  }

  std::int32_t InQueue() override {
    std::lock_guard lock(printer_->mutex);
    return closed_ ? FailCount(kClosedText) : static_cast<std::int32_t>(printer_->answers.size());
  }

  bool PurgeOutput() override {
    std::lock_guard lock(printer_->mutex);
    return !closed_ || Fail(kClosedText);
  }

  bool PurgeInput() override {
    std::lock_guard lock(printer_->mutex);
    if (closed_) return Fail(kClosedText);
    printer_->answers.clear();
    return true;
  }

  bool Close() override {
    std::lock_guard lock(printer_->mutex);
    return CloseLocked() || Fail("the port is closed already");
  }

  std::string LastError() const override {
    std::lock_guard lock(printer_->mutex);
    return lastError_;
  }

 private:
  // Called with the mutex held. False when the device was closed before.
  bool CloseLocked() {
    if (closed_) return false;
    closed_ = true;
    printer_->open = false;
    printer_->answers.clear();
    // Whoever waits for an answer wakes now, not at its time limit.
    printer_->changed.notify_all();
    return true;
  }

  // Called with the mutex held.
  bool Fail(const char* reason) {
    lastError_ = reason;
    return false;
  }
  std::int32_t FailCount(const char* reason) {
    Fail(reason);
    return -1;
  }

  const std::shared_ptr<InProcessPrinter> printer_;
  // Guarded by the printer's mutex, like the rest of the line.
  bool closed_ = false;
  std::string lastError_;
};

}  // namespace

InProcessPrinterOpener::InProcessPrinterOpener(std::string path, PrinterProfile profile,
                                               link::SerialDeviceOpener& others)
    : path_(std::move(path)),
      printer_(std::make_shared<InProcessPrinter>(std::move(profile))),
      others_(others) {}

InProcessPrinterOpener::~InProcessPrinterOpener() = default;

void InProcessPrinterOpener::Inspect(const std::function<void(const PrinterModel&)>& look) const {
  std::lock_guard lock(printer_->mutex);
  look(printer_->model);
}

std::unique_ptr<link::SerialDevice> InProcessPrinterOpener::Open(const std::string& path,
                                                                 std::string& error) {
  if (path != path_) return others_.Open(path, error);
  std::lock_guard lock(printer_->mutex);
  if (printer_->open) {
    // As a port held by another program answers.
    error = path_ + " is busy: the printer is open already";
    return nullptr;
  }
  printer_->open = true;
  printer_->answers.clear();
  return std::make_unique<InProcessPrinterDevice>(printer_);
}

}  // namespace kestra::model
