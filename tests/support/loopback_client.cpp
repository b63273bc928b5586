#include "support/loopback_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "link/unique_fd.h"

namespace kestra::test {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool Retry(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

LoopbackClient::LoopbackClient(const std::string& address, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    connectError_ = EINVAL;
    return;
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
  fd_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    connectError_ = errno;
    return;
  }
  if (::connect(fd_, found->ai_addr, found->ai_addrlen) != 0) {
    connectError_ = errno;
    ::close(fd_);
    fd_ = -1;
    return;
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

LoopbackClient::~LoopbackClient() {
  Close();
}

void LoopbackClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LoopbackClient::Reset() {
  if (fd_ < 0) return;
  const linger resetOnClose{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
  Close();
}

void LoopbackClient::NoteEnd(long got, int error) {
  if (got == 0) {
    end_ = End::kClosed;
  } else if (got < 0 && (error == ECONNRESET || error == EPIPE)) {
    end_ = End::kReset;
  }
}

std::size_t LoopbackClient::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::size_t done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    // MSG_NOSIGNAL: a reset connection fails the write instead of raising
    // SIGPIPE, which would end the test program.
    const ssize_t count = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && !Retry(errno)) {
      NoteEnd(count, errno);
      break;
    }
    const int left = RemainingMs(deadline);
    if (left == 0) break;
    pollfd fd{fd_, POLLOUT, 0};
    ::poll(&fd, 1, std::min(left, 50));
  }
  return done;
}

std::string LoopbackClient::ReadUntil(std::size_t count, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::string bytes;
  char buffer[4096];
  while (fd_ >= 0 && end_ == End::kOpen && bytes.size() < count) {
    const ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0 || !Retry(errno)) {
      NoteEnd(got, errno);
      break;
    }
    const int left = RemainingMs(deadline);
    if (left == 0) break;
    pollfd fd{fd_, POLLIN, 0};
    ::poll(&fd, 1, std::min(left, 50));
  }
  return bytes;
}

std::string LoopbackClient::ReadFor(std::chrono::milliseconds duration) {
  return ReadUntil(static_cast<std::size_t>(-1), duration);
}

LoopbackClient::End LoopbackClient::WaitForEnd(std::chrono::milliseconds timeout) {
  ReadFor(timeout);
  return end_;
}

std::uint16_t RefusingLoopbackPort() {
  const link::UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valid()) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0: the system picks a free one; getsockname says which.
  if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return 0;
  }
  return ntohs(address.sin_port);
}

}  // namespace kestra::test
