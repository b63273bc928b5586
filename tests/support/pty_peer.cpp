#include "support/pty_peer.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/linux_termios2.h"

namespace kestra::test {

PtyPeer::PtyPeer() {
  char name[128] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  path_ = name;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // The master end raw as well: the printer sees bytes, not lines.
  termios raw{};
  tcgetattr(master_, &raw);
  cfmakeraw(&raw);
  tcsetattr(master_, TCSANOW, &raw);
}

PtyPeer::~PtyPeer() {
  HangUp();
  if (slave_ >= 0) close(slave_);
}

bool PtyPeer::Send(std::string_view bytes, int timeoutMs) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (master_ < 0) return false;
    const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd fd{master_, POLLOUT, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
  }
  return true;
}

std::string PtyPeer::Receive(int timeoutMs) {
  std::string got;
  if (master_ < 0) return got;
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return got;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string PtyPeer::ReceiveExactly(std::size_t count, int idleTimeoutMs) {
  std::string got;
  while (got.size() < count) {
    const std::string chunk = Receive(idleTimeoutMs);
    if (chunk.empty()) break;
    got += chunk;
  }
  return got;
}

void PtyPeer::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

termios PtyPeer::SlaveSettings() const {
  termios settings{};
  tcgetattr(slave_, &settings);
  return settings;
}

std::int32_t PtyPeer::SlaveBaud() const {
  return platform::ReadOutputBaud(slave_);
}

int PtyPeer::SlaveInQueue() const {
  int count = -1;
  ioctl(slave_, FIONREAD, &count);
  return count;
}

int OpenDescriptorCount() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

}  // namespace kestra::test
