#include "slave_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace kestra::sim::testing {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

SlaveLine::SlaveLine(const std::string& path, bool obeyXonXoff) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return;
  termios settings{};
  ::tcgetattr(fd_, &settings);
  ::cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  if (obeyXonXoff) settings.c_iflag |= IXON;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  ::tcsetattr(fd_, TCSANOW, &settings);
  ::tcflush(fd_, TCIOFLUSH);
}

SlaveLine::~SlaveLine() {
  if (fd_ >= 0) ::close(fd_);
}

long SlaveLine::TryWrite(std::string_view bytes) {
  return static_cast<long>(::write(fd_, bytes.data(), bytes.size()));
}

std::size_t SlaveLine::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && errno != EAGAIN && errno != EINTR) break;
    const int left = RemainingMs(deadline);
    if (left == 0) break;
    pollfd fd{fd_, POLLOUT, 0};
    ::poll(&fd, 1, std::min(left, 50));
  }
  return done;
}

std::string SlaveLine::ReadUntil(std::size_t count, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < count) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno != EAGAIN && errno != EINTR) break;
    const int left = RemainingMs(deadline);
    if (left == 0) break;
    pollfd fd{fd_, POLLIN, 0};
    ::poll(&fd, 1, std::min(left, 50));
    // A hung-up line reports POLLHUP for good and has nothing more to give.
    if ((fd.revents & (POLLHUP | POLLERR)) && !(fd.revents & POLLIN)) break;
  }
  return bytes;
}

std::string SlaveLine::ReadFor(std::chrono::milliseconds duration) {
  return ReadUntil(static_cast<std::size_t>(-1), duration);
}

}  // namespace kestra::sim::testing
