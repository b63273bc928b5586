#include "platform/win32_serial.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32_device_gone.h"
#include "platform/win32_handle.h"
#include "platform/win32_line_settings.h"
#include "platform/win32_system_message.h"

namespace kestra::platform {
namespace {

constexpr DWORD kPendingReadLimitMs = 2000;

class Win32SerialDevice final : public link::SerialDevice {
 public:
  Win32SerialDevice(UniqueHandle port, UniqueHandle readEvent, UniqueHandle writeEvent,
                    UniqueHandle wake, const DCB& original, const COMMTIMEOUTS& originalTimeouts)
      : port_(std::move(port)),
        readEvent_(std::move(readEvent)),
        writeEvent_(std::move(writeEvent)),
        wake_(std::move(wake)),
        original_(original),
        originalTimeouts_(originalTimeouts) {}

  ~Win32SerialDevice() override {
    if (!closed_.load()) Close();
  }

  bool Configure(const link::SerialLineSettings& settings) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(ERROR_INVALID_HANDLE);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port_.get(), &dcb)) return FailWith(GetLastError());
    DCB wanted = LineDcb(dcb, settings);
    if (!SetCommState(port_.get(), &wanted)) return FailWith(GetLastError());
    COMMTIMEOUTS timeouts{};
    if (!GetCommTimeouts(port_.get(), &timeouts)) return FailWith(GetLastError());
    timeouts = LineTimeouts();
    if (!SetCommTimeouts(port_.get(), &timeouts)) return FailWith(GetLastError());
    return true;
  }

  std::int32_t Write(const char* data, std::int32_t count) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(ERROR_INVALID_HANDLE);
    if (count <= 0) return 0;
    std::lock_guard writing(writeMutex_);
    // One overlapped write at a time: while one is on its way the driver's
    // queue counts as full.
    if (writePending_ && !SettleWrite(false)) return 0;
    if (writeFailed_) return FailCount(std::exchange(writeError_, 0));
    // The driver reads the bytes while the write is pending: keep a copy.
    writeBuffer_.assign(data, data + count);
    writeOverlapped_ = OVERLAPPED{};
    writeOverlapped_.hEvent = writeEvent_.get();
    ResetEvent(writeEvent_.get());
    DWORD written = 0;
    if (WriteFile(port_.get(), writeBuffer_.data(), static_cast<DWORD>(count), &written,
                  &writeOverlapped_)) {
      return static_cast<std::int32_t>(written);
    }
    const DWORD error = GetLastError();
    if (error != ERROR_IO_PENDING) return FailCount(error);
    writePending_ = true;
    return count;
  }

  bool WaitWritable(std::uint32_t timeoutMs) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(ERROR_INVALID_HANDLE);
    {
      std::lock_guard writing(writeMutex_);
      if (!writePending_ || SettleWrite(false)) return true;
    }
    if (!WaitEvent(writeEvent_.get(), timeoutMs)) return false;
    std::lock_guard writing(writeMutex_);
    SettleWrite(false);
    return true;
  }

  std::int32_t OutQueue() override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(ERROR_INVALID_HANDLE);
    std::int32_t pending = 0;
    {
      std::lock_guard writing(writeMutex_);
      if (writePending_ && !SettleWrite(false)) pending = static_cast<std::int32_t>(writeBuffer_.size());
      if (writeFailed_) return FailCount(std::exchange(writeError_, 0));
    }
    COMSTAT status{};
    DWORD errors = 0;
    if (!ClearCommError(port_.get(), &errors, &status)) return FailCount(GetLastError());
    return pending + static_cast<std::int32_t>(status.cbOutQue);
  }

  std::int32_t Read(char* buffer, std::int32_t size) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(ERROR_INVALID_HANDLE);
    if (size <= 0) return 0;
    std::lock_guard reading(readMutex_);
    // Clearing the error state also lets the driver read again after a
    // line error (a framing or parity fault, an overrun).
    COMSTAT status{};
    DWORD errors = 0;
    if (!ClearCommError(port_.get(), &errors, &status)) return FailCount(GetLastError());
    // Only what is queued is asked for. The time-outs above make a read
    // return at once with what is there, but wine keeps an overlapped read
    // pending until a byte arrives.
    const DWORD wanted = std::min<DWORD>(static_cast<DWORD>(size), status.cbInQue);
    if (wanted == 0) return 0;
    OVERLAPPED overlapped{};
    overlapped.hEvent = readEvent_.get();
    ResetEvent(readEvent_.get());
    DWORD got = 0;
    if (!ReadFile(port_.get(), buffer, wanted, &got, &overlapped)) {
      const DWORD error = GetLastError();
      if (error != ERROR_IO_PENDING) return FailCount(error);
      // A read that still pends is given up after a while, keeping what
      // it took by then.
      if (WaitForSingleObject(readEvent_.get(), kPendingReadLimitMs) != WAIT_OBJECT_0) {
        CancelIoEx(port_.get(), &overlapped);
      }
      if (!GetOverlappedResult(port_.get(), &overlapped, &got, TRUE) &&
          GetLastError() != ERROR_OPERATION_ABORTED) {
        return FailCount(GetLastError());
      }
    }
    return static_cast<std::int32_t>(got);
  }

  bool WaitReadable(std::uint32_t timeoutMs) override {
    // The in-queue count is asked every millisecond rather than through
    // WaitCommEvent: that call allows one waiter per port, while the receive
    // worker and an exchange may both wait here, and wine serves it by
    // polling all the same. The close event ends the wait at once.
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      const std::int32_t queued = InQueue();
      if (queued != 0) return queued > 0;
      const ULONGLONG spent = GetTickCount64() - start;
      if (spent >= timeoutMs) return FailWith(WAIT_TIMEOUT);
      if (WaitForSingleObject(wake_.get(), 1) == WAIT_OBJECT_0) return FailWith(ERROR_OPERATION_ABORTED);
    }
  }

  std::int32_t InQueue() override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(ERROR_INVALID_HANDLE);
    COMSTAT status{};
    DWORD errors = 0;
    if (!ClearCommError(port_.get(), &errors, &status)) return FailCount(GetLastError());
    return static_cast<std::int32_t>(status.cbInQue);
  }

  bool PurgeOutput() override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(ERROR_INVALID_HANDLE);
    std::lock_guard writing(writeMutex_);
    const bool purged = PurgeComm(port_.get(), PURGE_TXABORT | PURGE_TXCLEAR) != 0;
    const DWORD error = GetLastError();
    if (writePending_) {
      CancelIoEx(port_.get(), &writeOverlapped_);
      SettleWrite(true);
      writeFailed_ = false;
    }
    return purged || FailWith(error);
  }

  bool PurgeInput() override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(ERROR_INVALID_HANDLE);
    if (!PurgeComm(port_.get(), PURGE_RXCLEAR)) return FailWith(GetLastError());
    return true;
  }

  bool Close() override {
    if (closed_.exchange(true)) return FailWith(ERROR_INVALID_HANDLE);
    // Wake whoever waits on this port, then wait for every call in progress
    // to leave before the handle goes.
    SetEvent(wake_.get());
    std::unique_lock lock(mutex_);
    // Unsent output is dropped first: a printer holding the line (XOFF, CTS
    // low) would otherwise keep the close waiting for the driver's limit.
    if (writePending_) {
      PurgeComm(port_.get(), PURGE_TXABORT | PURGE_TXCLEAR);
      CancelIoEx(port_.get(), &writeOverlapped_);
      SettleWrite(true);
    }
    DCB original = original_;
    SetCommState(port_.get(), &original);
    COMMTIMEOUTS originalTimeouts = originalTimeouts_;
    SetCommTimeouts(port_.get(), &originalTimeouts);
    if (!port_.reset()) return FailWith(GetLastError());
    return true;
  }

  std::string LastError() const override {
    std::lock_guard lock(errorMutex_);
    return lastError_;
  }

  bool Vanished() const override { return vanished_.load(); }

 private:
  bool FailWith(DWORD error) {
    if (ErrorMeansDeviceGone(error)) vanished_ = true;
    std::lock_guard lock(errorMutex_);
    lastError_ = error == WAIT_TIMEOUT ? "The wait timed out" : SystemMessage(error);
    return false;
  }
  std::int32_t FailCount(DWORD error) {
    FailWith(error);
    return -1;
  }

  // Finishes the pending write when it has completed (or, with wait, once it
  // does); true when none is pending any more. Called with writeMutex_ held.
  bool SettleWrite(bool wait) {
    DWORD written = 0;
    if (GetOverlappedResult(port_.get(), &writeOverlapped_, &written, wait ? TRUE : FALSE)) {
      writePending_ = false;
      // The driver's own limit ended the write early: what it did not take
      // is lost, so the write has failed.
      if (written < writeBuffer_.size()) {
        writeFailed_ = true;
        writeError_ = ERROR_TIMEOUT;
      }
      return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_IO_INCOMPLETE) return false;
    writePending_ = false;
    writeFailed_ = error != ERROR_OPERATION_ABORTED;
    writeError_ = error;
    return true;
  }

  // Waits for event or the close, at most timeoutMs; true when event came.
  bool WaitEvent(HANDLE event, std::uint32_t timeoutMs) {
    const HANDLE events[2] = {event, wake_.get()};
    const DWORD limit = timeoutMs >= INFINITE ? INFINITE - 1 : timeoutMs;
    const DWORD result = WaitForMultipleObjects(2, events, FALSE, limit);
    if (result == WAIT_OBJECT_0) return true;
    if (result == WAIT_OBJECT_0 + 1) return FailWith(ERROR_OPERATION_ABORTED);
    if (result == WAIT_TIMEOUT) return FailWith(WAIT_TIMEOUT);
    return FailWith(GetLastError());
  }

  UniqueHandle port_;
  UniqueHandle readEvent_;
  UniqueHandle writeEvent_;
  UniqueHandle wake_;
  const DCB original_;
  const COMMTIMEOUTS originalTimeouts_;
  std::atomic<bool> closed_{false};
  std::atomic<bool> vanished_{false};
  // Calls share the port; Close alone takes it whole.
  std::shared_mutex mutex_;
  std::mutex readMutex_;
  std::mutex writeMutex_;
  OVERLAPPED writeOverlapped_{};
  std::vector<char> writeBuffer_;
  bool writePending_ = false;
  bool writeFailed_ = false;
  DWORD writeError_ = 0;
  mutable std::mutex errorMutex_;
  std::string lastError_;
};

// "COM3" and "\\.\COM3" name the same port; CreateFile needs the device
// form for ports above COM9, and it does no harm below.
std::string DeviceName(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0) return path;
  return "\\\\.\\" + path;
}

class Win32Opener final : public link::SerialDeviceOpener {
 public:
  std::unique_ptr<link::SerialDevice> Open(const std::string& path, std::string& error) override {
    // No sharing: the port is this process's alone while it is open.
    UniqueHandle port(CreateFileA(DeviceName(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED,
                                  nullptr));
    if (!port.valid()) return Fail(GetLastError(), error);
    // Only a communications device has a DCB; what it holds now is what
    // Close puts back.
    DCB original{};
    original.DCBlength = sizeof original;
    if (!GetCommState(port.get(), &original)) return Fail(GetLastError(), error);
    COMMTIMEOUTS originalTimeouts{};
    if (!GetCommTimeouts(port.get(), &originalTimeouts)) return Fail(GetLastError(), error);
    // Manual-reset, unnamed, not signalled: one per direction and one that
    // Close sets to end every wait.
    UniqueHandle readEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle writeEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle wake(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!readEvent.valid() || !writeEvent.valid() || !wake.valid()) {
      return Fail(GetLastError(), error);
    }
    return std::make_unique<Win32SerialDevice>(std::move(port), std::move(readEvent),
                                               std::move(writeEvent), std::move(wake), original,
                                               originalTimeouts);
  }

 private:
  static std::unique_ptr<link::SerialDevice> Fail(DWORD reason, std::string& error) {
    error = SystemMessage(reason);
    return nullptr;
  }
};

}  // namespace

link::SerialDeviceOpener& Win32SerialOpener() {
  static Win32Opener opener;
  return opener;
}

}  // namespace kestra::platform
