#include "platform/posix_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "link/unique_fd.h"
#include "platform/device_access.h"
#include "platform/linux_termios2.h"
#include "platform/posix_device_gone.h"
#include "platform/posix_line_settings.h"

namespace kestra::platform {
namespace {

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Unix98 pseudo-terminal slaves (/dev/pts/N) have majors 136 to 143.
bool IsPseudoTerminal(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return false;
  const unsigned int deviceMajor = major(info.st_rdev);
  return S_ISCHR(info.st_mode) && deviceMajor >= 136 && deviceMajor <= 143;
}

// A pseudo-terminal has no modem lines and refuses their ioctls with ENOTTY;
// the port works all the same, so that is not a failure.
bool SetModemLine(int fd, int line, bool on) {
  if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return true;
  return errno == ENOTTY;
}

// A poll timeout in milliseconds, clamped to what poll takes.
int PollTimeout(std::uint32_t ms) {
  return ms > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

class PosixSerialDevice final : public link::SerialDevice {
 public:
  PosixSerialDevice(link::UniqueFd fd, link::UniqueFd wake, const termios& original)
      : fd_(std::move(fd)),
        wake_(std::move(wake)),
        original_(original),
        pseudoTerminal_(IsPseudoTerminal(fd_.get())) {}

  ~PosixSerialDevice() override {
    if (!closed_.load()) Close();
  }

  bool Configure(const link::SerialLineSettings& settings) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(EBADF);
    if (!LineSettingsValid(settings)) return FailWith(EINVAL);
    const int fd = fd_.get();

    termios current{};
    if (tcgetattr(fd, &current) != 0) return FailWith(errno);
    const termios wanted = MakeLineTermios(current, settings);
    // TCSANOW: nothing may wait for output here, the line could be held.
    if (tcsetattr(fd, TCSANOW, &wanted) != 0) return FailWith(errno);
    const bool standardRate = StandardSpeed(settings.baud) != B0;
    if (!standardRate && !SetCustomBaud(fd, settings.baud)) return FailWith(errno);

    // tcsetattr succeeds when any part of the request was taken, so read the
    // settings back to learn whether the driver kept all of it.
    termios got{};
    if (tcgetattr(fd, &got) != 0) return FailWith(errno);
    if (!LineTermiosKept(wanted, got, IsPseudoTerminal(fd))) return FailWith(EINVAL);
    const std::int32_t rate = ReadOutputBaud(fd);
    if (rate < 0) return FailWith(errno);
    // A UART divides its clock: the nearest rate it can make may differ a
    // little from the asked one, which the far end tolerates up to about 2 %.
    if (std::abs(static_cast<long long>(rate) - settings.baud) * 50 > settings.baud) {
      return FailWith(EINVAL);
    }

    // DTR is held off; RTS is held on only for CTS flow control, where it
    // tells the printer that we can take data.
    if (!SetModemLine(fd, TIOCM_DTR, false)) return FailWith(errno);
    if (!SetModemLine(fd, TIOCM_RTS, settings.flow == link::SerialFlow::kHardware)) {
      return FailWith(errno);
    }
    return true;
  }

  std::int32_t Write(const char* data, std::int32_t count) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(EBADF);
    if (count <= 0) return 0;
    const ssize_t n = ::write(fd_.get(), data, static_cast<size_t>(count));
    if (n >= 0) return static_cast<std::int32_t>(n);
    if (errno == EAGAIN || errno == EINTR) return 0;
    return FailCount(errno);
  }

  bool WaitWritable(std::uint32_t timeoutMs) override { return WaitFor(POLLOUT, timeoutMs); }

  std::int32_t OutQueue() override {
    // A pseudo-terminal hands written bytes straight to the other side and
    // always reports an empty output queue; not asking saves a system call on
    // every byte the send worker writes.
    if (pseudoTerminal_) {
      std::shared_lock lock(mutex_);
      return closed_.load() ? FailCount(EBADF) : 0;
    }
    return QueueCount(TIOCOUTQ);
  }

  std::int32_t Read(char* buffer, std::int32_t size) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(EBADF);
    if (size <= 0) return 0;
    const ssize_t n = ::read(fd_.get(), buffer, static_cast<size_t>(size));
    if (n >= 0) return static_cast<std::int32_t>(n);
    if (errno == EAGAIN || errno == EINTR) return 0;
    return FailCount(errno);
  }

  bool WaitReadable(std::uint32_t timeoutMs) override { return WaitFor(POLLIN, timeoutMs); }

  std::int32_t InQueue() override { return QueueCount(FIONREAD); }

  bool PurgeOutput() override { return Flush(TCOFLUSH); }
  bool PurgeInput() override { return Flush(TCIFLUSH); }

  bool Close() override {
    if (closed_.exchange(true)) return FailWith(EBADF);
    // Wake whoever waits in poll on this port, then wait for every call in
    // progress to leave before the descriptor goes.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = ::write(wake_.get(), &one, sizeof one);
    std::unique_lock lock(mutex_);
    const int fd = fd_.get();
    // Drop unsent output first: close() waits for the output queue to drain,
    // and a printer that sent XOFF would keep it waiting for good. Only when
    // something is still queued, though: with nothing to wait for, a flush
    // only throws away what is on its way (on a pseudo-terminal, the bytes
    // the far end has not read yet: the tail of a download closed right
    // after its last write).
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued > 0) tcflush(fd, TCOFLUSH);
    tcsetattr(fd, TCSANOW, &original_);
    ioctl(fd, TIOCNXCL);
    flock(fd, LOCK_UN);
    // On Linux the descriptor is gone even when close reports EINTR.
    if (::close(fd_.release()) != 0 && errno != EINTR) return FailWith(errno);
    return true;
  }

  std::string LastError() const override {
    std::lock_guard lock(errorMutex_);
    return lastError_;
  }

  bool Vanished() const override { return vanished_.load(); }

 private:
  bool FailWith(int error) {
    if (ErrnoMeansDeviceGone(error)) vanished_ = true;
    std::lock_guard lock(errorMutex_);
    lastError_ = ErrnoText(error);
    return false;
  }
  std::int32_t FailCount(int error) {
    FailWith(error);
    return -1;
  }

  bool WaitFor(short events, std::uint32_t timeoutMs) {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(EBADF);
    pollfd fds[2] = {{fd_.get(), events, 0}, {wake_.get(), POLLIN, 0}};
    int ready;
    do {
      ready = poll(fds, 2, PollTimeout(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return FailWith(errno);
    if (ready == 0) return FailWith(ETIMEDOUT);
    if (fds[1].revents != 0) return FailWith(EBADF);
    // A hung-up terminal reads as empty for ever, so the hang-up is noted
    // here: a reader that only waits would not see it otherwise.
    if ((fds[0].revents & POLLHUP) != 0) FailWith(EIO);
    // An error or hang-up is reported as ready: the next read or write then
    // meets the error itself and reports it.
    return true;
  }

  std::int32_t QueueCount(unsigned long request) {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(EBADF);
    int count = 0;
    if (ioctl(fd_.get(), request, &count) != 0) return FailCount(errno);
    return count;
  }

  bool Flush(int queue) {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(EBADF);
    if (tcflush(fd_.get(), queue) != 0) return FailWith(errno);
    return true;
  }

  link::UniqueFd fd_;
  link::UniqueFd wake_;
  const termios original_;
  const bool pseudoTerminal_;
  std::atomic<bool> closed_{false};
  std::atomic<bool> vanished_{false};
  // Calls share the port; Close alone takes it whole.
  std::shared_mutex mutex_;
  mutable std::mutex errorMutex_;
  std::string lastError_;
};

class PosixOpener final : public link::SerialDeviceOpener {
 public:
  std::unique_ptr<link::SerialDevice> Open(const std::string& path, std::string& error) override {
    link::UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
      const int reason = errno;
      // "Permission denied" alone leaves the user stuck: say whose the port is
      // and what would let them open it.
      const std::string hint = NoteIfAccessRefused(path, reason);
      Fail(reason, error);
      if (!hint.empty()) error += " (" + hint + ")";
      return nullptr;
    }
    // Only a terminal is a serial port; its settings now are what Close puts back.
    termios original{};
    if (tcgetattr(fd.get(), &original) != 0) return Fail(errno, error);
    // Another program (or another open in this one) already holds the port.
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      return Fail(errno == EWOULDBLOCK ? EBUSY : errno, error);
    }
    if (ioctl(fd.get(), TIOCEXCL) != 0) return Fail(errno, error);
    link::UniqueFd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.valid()) {
      const int reason = errno;
      ioctl(fd.get(), TIOCNXCL);
      return Fail(reason, error);
    }
    return std::make_unique<PosixSerialDevice>(std::move(fd), std::move(wake), original);
  }

 private:
  static std::unique_ptr<link::SerialDevice> Fail(int reason, std::string& error) {
    error = ErrnoText(reason);
    return nullptr;
  }
};

}  // namespace

link::SerialDeviceOpener& PosixSerialOpener() {
  static PosixOpener opener;
  return opener;
}

}  // namespace kestra::platform
