// Winsock's side of a network printer: the same connection as on Linux
// (no Nagle delay, keep-alive probes after 10 s of silence), with two
// differences Winsock imposes. WSAPoll cannot wait on an event beside the
// socket, so a wait looks at the socket in short slices and a close ends it
// within one slice. And Winsock keeps no count of bytes not yet sent: a send
// copies into the stack's own buffer, so the output queue reads as empty.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/connect_within.h"
#include "platform/connection_failure.h"
#include "platform/tcp_connector.h"
#include "platform/win32_system_message.h"

namespace kestra::platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr ULONG kKeepIdleMs = 10000;
constexpr ULONG kKeepIntervalMs = 5000;
constexpr std::uint32_t kWaitSliceMs = 50;

// Failures that end the connection for good.
constexpr bool EndsConnection(int error) {
  return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENOTCONN ||
         error == WSAESHUTDOWN || error == WSAENETRESET || error == WSAETIMEDOUT ||
         error == WSAEHOSTUNREACH || error == WSAENETUNREACH;
}

// Winsock is started once for the program and stays up: connections may
// live until the program ends.
bool WinsockStarted(std::string& error) {
  static const int status = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  if (status != 0) error = SystemMessage(static_cast<DWORD>(status));
  return status == 0;
}

// Owner of one socket: closed exactly once.
class UniqueSocket {
 public:
  UniqueSocket() = default;
  explicit UniqueSocket(SOCKET socket) : socket_(socket) {}
  UniqueSocket(UniqueSocket&& other) noexcept : socket_(other.release()) {}
  UniqueSocket& operator=(UniqueSocket&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueSocket(const UniqueSocket&) = delete;
  UniqueSocket& operator=(const UniqueSocket&) = delete;
  ~UniqueSocket() { reset(); }

  SOCKET get() const { return socket_; }
  bool valid() const { return socket_ != INVALID_SOCKET; }
  SOCKET release() { return std::exchange(socket_, INVALID_SOCKET); }
  bool reset(SOCKET socket = INVALID_SOCKET) {
    const SOCKET old = std::exchange(socket_, socket);
    return old == INVALID_SOCKET || closesocket(old) == 0;
  }

 private:
  SOCKET socket_ = INVALID_SOCKET;
};

class Win32TcpDevice final : public link::SerialDevice {
 public:
  explicit Win32TcpDevice(UniqueSocket socket) : socket_(std::move(socket)) {}

  ~Win32TcpDevice() override {
    if (!closed_.load()) Close();
  }

  bool Configure(const link::SerialLineSettings&) override {
    std::shared_lock lock(mutex_);
    return !closed_.load() || FailWith(WSAENOTSOCK);
  }

  std::int32_t Write(const char* data, std::int32_t count) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(WSAENOTSOCK);
    if (count <= 0) return 0;
    const int n = send(socket_.get(), data, count, 0);
    if (n != SOCKET_ERROR) return n;
    const int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK ? 0 : FailCount(error);
  }

  bool WaitWritable(std::uint32_t timeoutMs) override { return WaitFor(POLLWRNORM, timeoutMs); }

  std::int32_t OutQueue() override {
    std::shared_lock lock(mutex_);
    return closed_.load() ? FailCount(WSAENOTSOCK) : 0;
  }

  std::int32_t Read(char* buffer, std::int32_t size) override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(WSAENOTSOCK);
    if (size <= 0) return 0;
    const int n = recv(socket_.get(), buffer, size, 0);
    if (n > 0) return n;
    if (n == 0) return PeerClosed();
    const int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK ? 0 : FailCount(error);
  }

  bool WaitReadable(std::uint32_t timeoutMs) override { return WaitFor(POLLRDNORM, timeoutMs); }

  std::int32_t InQueue() override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailCount(WSAENOTSOCK);
    u_long count = 0;
    if (ioctlsocket(socket_.get(), FIONREAD, &count) != 0) return FailCount(WSAGetLastError());
    return static_cast<std::int32_t>(std::min<u_long>(count, 0x7fffffff));
  }

  bool PurgeOutput() override {
    std::shared_lock lock(mutex_);
    return !closed_.load() || FailWith(WSAENOTSOCK);
  }

  bool PurgeInput() override {
    std::shared_lock lock(mutex_);
    if (closed_.load()) return FailWith(WSAENOTSOCK);
    std::array<char, 4096> scratch{};
    for (;;) {
      const int n = recv(socket_.get(), scratch.data(), static_cast<int>(scratch.size()), 0);
      if (n > 0) continue;
      if (n == 0) return PeerClosed() == 0;
      const int error = WSAGetLastError();
      return error == WSAEWOULDBLOCK || FailWith(error);
    }
  }

  bool Close() override {
    if (closed_.exchange(true)) return FailWith(WSAENOTSOCK);
    // Waits notice the close within a slice; then nothing uses the socket.
    std::unique_lock lock(mutex_);
    if (!socket_.reset()) return FailWith(WSAGetLastError());
    return true;
  }

  std::string LastError() const override { return failures_.Last(); }

  bool Vanished() const override { return failures_.Ended(); }

 private:
  bool FailWith(int error) {
    return FailBecause(SystemMessage(static_cast<DWORD>(error)), EndsConnection(error));
  }
  bool FailBecause(const std::string& reason, bool endsConnection) {
    return failures_.Note(reason, endsConnection);
  }
  std::int32_t FailCount(int error) {
    FailWith(error);
    return -1;
  }
  std::int32_t PeerClosed() {
    FailBecause(kClosedByPrinter, true);
    return -1;
  }

  bool WaitFor(short events, std::uint32_t timeoutMs) {
    const SteadyClock::time_point deadline =
        SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      std::shared_lock lock(mutex_);
      if (closed_.load()) return FailWith(WSAENOTSOCK);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - SteadyClock::now())
                            .count();
      // The wait's own limit, not the connection's: nothing is lost.
      if (left <= 0) return FailBecause(SystemMessage(WSAETIMEDOUT), false);
      WSAPOLLFD fd{socket_.get(), events, 0};
      const int slice = static_cast<int>(std::min<long long>(left, kWaitSliceMs));
      const int ready = WSAPoll(&fd, 1, slice);
      if (ready == SOCKET_ERROR) return FailWith(WSAGetLastError());
      if (ready == 0) continue;
      if ((fd.revents & POLLERR) != 0) {
        int error = 0;
        int length = sizeof error;
        if (getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                       &length) == 0 &&
            error != 0) {
          FailWith(error);
        }
      } else if ((fd.revents & POLLHUP) != 0) {
        u_long queued = 0;
        if (ioctlsocket(socket_.get(), FIONREAD, &queued) == 0 && queued == 0) PeerClosed();
      }
      return true;
    }
  }

  UniqueSocket socket_;
  std::atomic<bool> closed_{false};
  std::shared_mutex mutex_;
  ConnectionFailures failures_;
};

HostLookup Resolve(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  HostLookup lookup;
  const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (status != 0) {
    lookup.failure = SystemMessage(static_cast<DWORD>(status));
    return lookup;
  }
  for (const addrinfo* each = found; each != nullptr; each = each->ai_next) {
    const char* bytes = reinterpret_cast<const char*>(each->ai_addr);
    lookup.addresses.emplace_back(bytes, bytes + each->ai_addrlen);
  }
  freeaddrinfo(found);
  return lookup;
}

link::ConnectFailure Because(link::ConnectFailureKind kind, const std::string& reason) {
  return {kind, reason};
}

link::ConnectFailure BecauseOf(int error) {
  const link::ConnectFailureKind kind = error == WSAECONNREFUSED ? link::ConnectFailureKind::kRefused
                                        : error == WSAETIMEDOUT  ? link::ConnectFailureKind::kTimedOut
                                                                 : link::ConnectFailureKind::kFailed;
  return Because(kind, SystemMessage(static_cast<DWORD>(error)));
}

class Win32TcpConnector final : public link::NetworkConnector {
 public:
  Result<std::unique_ptr<link::SerialDevice>, link::ConnectFailure> Connect(
      const link::NetworkAddress& address, std::uint32_t timeoutMs) override {
    std::string startError;
    if (!WinsockStarted(startError)) {
      return Fail(Because(link::ConnectFailureKind::kFailed, startError));
    }
    Result<UniqueSocket, link::ConnectFailure> connected = ConnectWithin<UniqueSocket>(
        timeoutMs, [host = address.host, port = address.port] { return Resolve(host, port); },
        ConnectOne);
    if (!connected) return Fail(connected.error());
    return Ready(std::move(*connected));
  }

 private:
  static Result<UniqueSocket, link::ConnectFailure> ConnectOne(const std::vector<char>& address,
                                                              std::uint32_t timeoutMs) {
    const auto* target = reinterpret_cast<const sockaddr*>(address.data());
    UniqueSocket socket(::socket(target->sa_family, SOCK_STREAM, IPPROTO_TCP));
    if (!socket.valid()) return Fail(BecauseOf(WSAGetLastError()));
    // Not inherited by programs this one starts.
    SetHandleInformation(reinterpret_cast<HANDLE>(socket.get()), HANDLE_FLAG_INHERIT, 0);
    u_long nonBlocking = 1;
    if (ioctlsocket(socket.get(), FIONBIO, &nonBlocking) != 0) {
      return Fail(BecauseOf(WSAGetLastError()));
    }
    if (::connect(socket.get(), target, static_cast<int>(address.size())) == 0) return socket;
    int error = WSAGetLastError();
    if (error != WSAEWOULDBLOCK) return Fail(BecauseOf(error));
    WSAPOLLFD fd{socket.get(), POLLWRNORM, 0};
    const int ready = WSAPoll(&fd, 1, static_cast<int>(std::min<std::uint32_t>(timeoutMs, 0x7fffffff)));
    if (ready == 0) return Fail(BecauseOf(WSAETIMEDOUT));
    if (ready == SOCKET_ERROR) return Fail(BecauseOf(WSAGetLastError()));
    int length = sizeof error;
    error = 0;
    if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) !=
        0) {
      error = WSAGetLastError();
    }
    if (error != 0) return Fail(BecauseOf(error));
    return socket;
  }

  static Result<std::unique_ptr<link::SerialDevice>, link::ConnectFailure> Ready(
      UniqueSocket socket) {
    // Best effort, as on Linux: without them the bytes still go, only a dead
    // printer is noticed later.
    const BOOL on = TRUE;
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    setsockopt(socket.get(), SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
    tcp_keepalive keepAlive{1, kKeepIdleMs, kKeepIntervalMs};
    DWORD returned = 0;
    WSAIoctl(socket.get(), SIO_KEEPALIVE_VALS, &keepAlive, sizeof keepAlive, nullptr, 0, &returned,
             nullptr, nullptr);
    return std::unique_ptr<link::SerialDevice>(std::make_unique<Win32TcpDevice>(std::move(socket)));
  }
};

}  // namespace

link::NetworkConnector& TcpConnector() {
  static Win32TcpConnector connector;
  return connector;
}

}  // namespace kestra::platform
