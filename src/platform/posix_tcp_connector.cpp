#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/unique_fd.h"
#include "platform/connect_within.h"
#include "platform/connection_failure.h"
#include "platform/tcp_connector.h"

namespace kestra::platform {
namespace {

// Keep-alive: a printer switched off or unplugged from the network sends no
// reset, so an idle connection would look open for hours. Probing after 10 s
// of silence, every 5 s, three times, notices it within half a minute; and
// data left unacknowledged for 20 s gives up the connection instead of
// retransmitting for a quarter of an hour.
constexpr int kKeepIdleSeconds = 10;
constexpr int kKeepIntervalSeconds = 5;
constexpr int kKeepProbes = 3;
constexpr unsigned int kUnacknowledgedLimitMs = 20000;

std::string ErrnoText(int error) {
  return std::strerror(error);
}

int PollTimeout(std::uint32_t ms) {
  return ms > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

// Failures that end the connection for good: the printer reset it, it went
// away while data waited, or keep-alive found it gone.
constexpr bool ErrnoEndsConnection(int error) {
  return error == ECONNRESET || error == EPIPE || error == ENOTCONN || error == ETIMEDOUT ||
         error == EHOSTUNREACH || error == ENETUNREACH || error == ECONNABORTED;
}

class PosixTcpDevice final : public link::SerialDevice {
 public:
  PosixTcpDevice(link::UniqueFd socket, link::UniqueFd wake)
      : socket_(std::move(socket)), wake_(std::move(wake)) {}

  ~PosixTcpDevice() override {
    if (!closed_.load()) Close();
  }

  bool Configure(const link::SerialLineSettings&) override {
    std::shared_lock lock(mutex_);
    return !closed_.load() || FailWith(EBADF);
  }

  std::int32_t Write(const char* data, std::int32_t count) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(EBADF);
    if (count <= 0) return 0;
    // MSG_NOSIGNAL: a connection the printer reset fails the call with EPIPE
    // instead of killing the program with SIGPIPE.
    const ssize_t n =
        ::send(socket_.get(), data, static_cast<size_t>(count), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<std::int32_t>(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return FailCount(errno);
  }

  bool WaitWritable(std::uint32_t timeoutMs) override { return WaitFor(POLLOUT, timeoutMs); }

  std::int32_t OutQueue() override {
    // A connection the printer reset keeps the count of the bytes it never
    // sent for good; its pending error says the bytes will not go.
    {
      std::shared_lock lock(mutex_);
      if (closed_.load()) return FailCount(EBADF);
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
      if (error != 0) return FailCount(error);
    }
    return QueueCount(SIOCOUTQNSD);
  }

  std::int32_t Read(char* buffer, std::int32_t size) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(EBADF);
    if (size <= 0) return 0;
    const ssize_t n = ::recv(socket_.get(), buffer, static_cast<size_t>(size), MSG_DONTWAIT);
    if (n > 0) return static_cast<std::int32_t>(n);
    if (n == 0) return PeerClosed();
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return FailCount(errno);
  }

  bool WaitReadable(std::uint32_t timeoutMs) override { return WaitFor(POLLIN, timeoutMs); }

  std::int32_t InQueue() override { return QueueCount(FIONREAD); }

  // Bytes handed to the network cannot be called back.
  bool PurgeOutput() override {
    std::shared_lock lock(mutex_);
    return !closed_.load() || FailWith(EBADF);
  }

  bool PurgeInput() override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(EBADF);
    std::array<char, 4096> scratch{};
    for (;;) {
      const ssize_t n = ::recv(socket_.get(), scratch.data(), scratch.size(), MSG_DONTWAIT);
      if (n > 0) continue;
      if (n == 0) return PeerClosed() == 0;
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      return FailWith(errno);
    }
  }

  bool Close() override {
    if (closed_.exchange(true)) return FailWith(EBADF);
    // Wake whoever waits in poll on the connection, then wait for every call
    // in progress to leave before the socket goes. A plain close still sends
    // what is queued (the tail of a download) before the connection ends.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = ::write(wake_.get(), &one, sizeof one);
    std::unique_lock lock(mutex_);
    if (::close(socket_.release()) != 0 && errno != EINTR) return FailWith(errno);
    return true;
  }

  std::string LastError() const override { return failures_.Last(); }

  bool Vanished() const override { return failures_.Ended(); }

 private:
  bool FailWith(int error) { return FailBecause(ErrnoText(error), ErrnoEndsConnection(error)); }
  bool FailBecause(const std::string& reason, bool endsConnection) {
    return failures_.Note(reason, endsConnection);
  }
  std::int32_t FailCount(int error) {
    FailWith(error);
    return -1;
  }
  // The printer ended the connection in order (a FIN): nothing more will
  // come, and it reads nothing more.
  std::int32_t PeerClosed() {
    FailBecause(kClosedByPrinter, true);
    return -1;
  }

  bool WaitFor(short events, std::uint32_t timeoutMs) {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(EBADF);
    // POLLRDHUP: the printer closing its side shows here even while the
    // receive worker only waits and reads nothing.
    pollfd fds[2] = {{socket_.get(), static_cast<short>(events | POLLRDHUP), 0},
                     {wake_.get(), POLLIN, 0}};
    int ready;
    do {
      ready = ::poll(fds, 2, PollTimeout(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return FailWith(errno);
    if (ready == 0) return FailBecause(ErrnoText(ETIMEDOUT), false);
    if (fds[1].revents != 0) return FailWith(EBADF);
    const short seen = fds[0].revents;
    if ((seen & POLLERR) != 0) {
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0) {
        FailWith(error);
      }
    } else if ((seen & (POLLRDHUP | POLLHUP)) != 0) {
      // What the printer sent before it closed is still read first.
      int queued = 0;
      if (::ioctl(socket_.get(), FIONREAD, &queued) == 0 && queued == 0) PeerClosed();
    }
    // An error or hang-up is reported as ready: the next read or write then
    // meets it itself.
    return true;
  }

  std::int32_t QueueCount(unsigned long request) {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(EBADF);
    int count = 0;
    if (::ioctl(socket_.get(), request, &count) != 0) return FailCount(errno);
    return count;
  }

  link::UniqueFd socket_;
  link::UniqueFd wake_;
  std::atomic<bool> closed_{false};
  // Calls share the connection; Close alone takes it whole.
  std::shared_mutex mutex_;
  ConnectionFailures failures_;
};

// Runs on the lookup's own thread: errno is read there.
HostLookup Resolve(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  HostLookup lookup;
  const int status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (status != 0) {
    lookup.failure = status == EAI_SYSTEM ? ErrnoText(errno) : ::gai_strerror(status);
    return lookup;
  }
  for (const addrinfo* each = found; each != nullptr; each = each->ai_next) {
    const char* bytes = reinterpret_cast<const char*>(each->ai_addr);
    lookup.addresses.emplace_back(bytes, bytes + each->ai_addrlen);
  }
  ::freeaddrinfo(found);
  return lookup;
}

void SetOption(int socket, int level, int name, int value) {
  // Best effort: a system without one of these still carries the printer's
  // bytes, only notices a dead printer later.
  ::setsockopt(socket, level, name, &value, sizeof value);
}

link::ConnectFailure Because(link::ConnectFailureKind kind, const std::string& reason) {
  return {kind, reason};
}

class PosixTcpConnector final : public link::NetworkConnector {
 public:
  Result<std::unique_ptr<link::SerialDevice>, link::ConnectFailure> Connect(
      const link::NetworkAddress& address, std::uint32_t timeoutMs) override {
    Result<link::UniqueFd, link::ConnectFailure> connected = ConnectWithin<link::UniqueFd>(
        timeoutMs, [host = address.host, port = address.port] { return Resolve(host, port); },
        ConnectOne);
    if (!connected) return Fail(connected.error());
    return Ready(std::move(*connected));
  }

 private:
  static Result<link::UniqueFd, link::ConnectFailure> ConnectOne(const std::vector<char>& address,
                                                                std::uint32_t timeoutMs) {
    const auto* target = reinterpret_cast<const sockaddr*>(address.data());
    link::UniqueFd socket(::socket(target->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.valid()) return Fail(Because(link::ConnectFailureKind::kFailed, ErrnoText(errno)));
    int error = 0;
    if (::connect(socket.get(), target, static_cast<socklen_t>(address.size())) != 0) {
      error = errno;
      if (error == EINPROGRESS) {
        pollfd fd{socket.get(), POLLOUT, 0};
        int ready;
        do {
          ready = ::poll(&fd, 1, PollTimeout(timeoutMs));
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) return Fail(Because(link::ConnectFailureKind::kTimedOut, ErrnoText(ETIMEDOUT)));
        socklen_t length = sizeof error;
        if (ready < 0) {
          error = errno;
        } else if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
          error = errno;
        }
      }
    }
    if (error == 0) return socket;
    const link::ConnectFailureKind kind = error == ECONNREFUSED ? link::ConnectFailureKind::kRefused
                                          : error == ETIMEDOUT  ? link::ConnectFailureKind::kTimedOut
                                                                : link::ConnectFailureKind::kFailed;
    return Fail(Because(kind, ErrnoText(error)));
  }

  static Result<std::unique_ptr<link::SerialDevice>, link::ConnectFailure> Ready(
      link::UniqueFd socket) {
    const int fd = socket.get();
    SetOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    SetOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepIdleSeconds);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepIntervalSeconds);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepProbes);
    SetOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, static_cast<int>(kUnacknowledgedLimitMs));
    link::UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.valid()) return Fail(Because(link::ConnectFailureKind::kFailed, ErrnoText(errno)));
    return std::unique_ptr<link::SerialDevice>(
        std::make_unique<PosixTcpDevice>(std::move(socket), std::move(wake)));
  }
};

}  // namespace

link::NetworkConnector& TcpConnector() {
  static PosixTcpConnector connector;
  return connector;
}

}  // namespace kestra::platform
