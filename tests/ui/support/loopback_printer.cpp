/*
 * Runs the loopback printer: the constructor binds a listening socket to a free loopback port,
 * opens a non-blocking wake pipe and starts one thread in Serve. Public calls change shared state
 * under mutex_ and, when the thread must act, write to the pipe so its poll returns. Serve appends
 * incoming bytes to received_, and AnswerNewCommands replies to whole commands found from
 * scanFrom_ on. changed_ wakes waiters after each accept, read, close or reset.
 */
#include "ui/support/loopback_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/link_check.h"

namespace kestra::ui::testing {
namespace {

// sin_port stays 0 from the zeroed struct, so bind takes any free port.
sockaddr_in LoopbackAny() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Binds socket to a free loopback port; 0 on failure.
std::uint16_t BindLoopback(int socket) {
  sockaddr_in address = LoopbackAny();
  socklen_t length = sizeof address;
  // getsockname reads back the port the system chose; on either failure errno is left for the
  // constructor's message.
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return 0;
  }
  return ntohs(address.sin_port);
}

// Loops because send may take only part of the bytes; MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE, and a zero-byte send also counts as failure.
bool SendAll(int socket, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

LoopbackPrinter::LoopbackPrinter() {
  answers_[link::LinkTestCmd()] = std::string(1, link::kLinkTestAnswer);
  listener_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  int pipeEnds[2] = {-1, -1};
  // On any setup failure port_ stays 0, so Listening() is false and no serving thread is started.
  if (!listener_.valid() || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error_ = std::strerror(errno);
    return;
  }
  wakeRead_.reset(pipeEnds[0]);
  wakeWrite_.reset(pipeEnds[1]);
  const std::uint16_t port = BindLoopback(listener_.get());
  // A backlog of 4 lets further connections wait in the queue while one is being served.
  if (port == 0 || ::listen(listener_.get(), 4) != 0) {
    error_ = std::strerror(errno);
    return;
  }
  port_ = port;
  thread_ = std::thread([this] { Serve(); });
}

// stopping_ is set under the lock before the wake, so the pass the wake causes sees it and
// returns, and the join then ends.
LoopbackPrinter::~LoopbackPrinter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  if (thread_.joinable()) thread_.join();
}

void LoopbackPrinter::Answer(const std::string& command, const std::string& reply) {
  const std::lock_guard lock(mutex_);
  answers_[command] = reply;
}

void LoopbackPrinter::SetSilent(bool silent) {
  const std::lock_guard lock(mutex_);
  silent_ = silent;
}

std::string LoopbackPrinter::Received() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

void LoopbackPrinter::ClearReceived() {
  const std::lock_guard lock(mutex_);
  received_.clear();
  scanFrom_ = 0;
}

bool LoopbackPrinter::WaitForReceived(std::size_t count, std::chrono::milliseconds within) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, within, [&] { return received_.size() >= count; });
}

int LoopbackPrinter::Accepted() const {
  const std::lock_guard lock(mutex_);
  return accepted_;
}

bool LoopbackPrinter::Connected() const {
  const std::lock_guard lock(mutex_);
  return connected_;
}

bool LoopbackPrinter::WaitForConnections(int count, std::chrono::milliseconds within) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, within, [&] { return accepted_ >= count; });
}

// Only queues the bytes for the serving thread; if the connection ends before that thread runs,
// Serve drops them unsent.
bool LoopbackPrinter::SendNow(const std::string& bytes) {
  {
    const std::lock_guard lock(mutex_);
    if (!connected_) return false;
    toSend_ += bytes;
  }
  Wake();
  return true;
}

// Waits until Serve clears resetWanted_, which it does whether or not a connection is open at the
// time.
void LoopbackPrinter::ResetConnection() {
  std::unique_lock lock(mutex_);
  resetWanted_ = true;
  lock.unlock();
  Wake();
  lock.lock();
  changed_.wait(lock, [&] { return !resetWanted_; });
}

void LoopbackPrinter::Wake() {
  const char byte = 0;
  // A full pipe already holds a wake.
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &byte, 1);
}

// For each start position, stops while the bytes there are a proper prefix of some command, since
// later bytes may complete it; otherwise replies for every command matching there in full and
// moves one byte on. Example: with only AB registered and xA received, position 0 matches nothing
// and advances, position 1 is a prefix of AB and stops, leaving scanFrom_ at 1 for the next read.
void LoopbackPrinter::AnswerNewCommands(int connection) {
  while (scanFrom_ < received_.size()) {
    // A command that may still be arriving at this place decides it later.
    const std::size_t have = received_.size() - scanFrom_;
    bool undecided = false;
    for (const auto& [command, reply] : answers_) {
      if (have < command.size() && received_.compare(scanFrom_, have, command, 0, have) == 0) {
        undecided = true;
      }
    }
    if (undecided) return;
    for (const auto& [command, reply] : answers_) {
      // Silent mode still advances scanFrom_, so commands taken while silent are never answered
      // later.
      if (received_.compare(scanFrom_, command.size(), command) == 0 && !silent_) {
        SendAll(connection, reply);
      }
    }
    ++scanFrom_;
  }
}

void LoopbackPrinter::Serve() {
  link::UniqueFd connection;
  char buffer[4096];
  for (;;) {
    // The second slot watches the connection while one is open, else the listener, so a queued
    // connection is accepted only after the current one ends.
    pollfd watched[2] = {{wakeRead_.get(), POLLIN, 0},
                         {connection.valid() ? connection.get() : listener_.get(), POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
    // The pipe is non-blocking, so this drains every pending wake byte and then stops instead of
    // blocking.
    while (::read(wakeRead_.get(), buffer, sizeof buffer) > 0) {
    }

    std::unique_lock lock(mutex_);
    if (stopping_) return;
    if (resetWanted_) {
      if (connection.valid()) {
        // No lingering: the close sends a reset, as a printer switched off
        // or a dropped cable eventually does.
        const linger abort{1, 0};
        ::setsockopt(connection.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        connection.reset();
        connected_ = false;
      }
      resetWanted_ = false;
      changed_.notify_all();
      continue;
    }
    if (!toSend_.empty()) {
      if (connection.valid()) SendAll(connection.get(), toSend_);
      toSend_.clear();
    }
    // A pass woken only by the pipe ends here without touching the socket.
    if ((watched[1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    if (!connection.valid()) {
      connection.reset(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (connection.valid()) {
        ++accepted_;
        connected_ = true;
        // Each connection is a session of its own: a command cut off by the
        // last one's end is not completed by the next.
        scanFrom_ = received_.size();
        changed_.notify_all();
      }
      continue;
    }
    const ssize_t got = ::recv(connection.get(), buffer, sizeof buffer, 0);
    if (got > 0) {
      received_.append(buffer, static_cast<std::size_t>(got));
      AnswerNewCommands(connection.get());
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      connection.reset();
      connected_ = false;
    }
    changed_.notify_all();
  }
}

// The socket closes on return, so the port is free again yet nothing listens there.
std::uint16_t RefusingLoopbackPort() {
  const link::UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  return socket.valid() ? BindLoopback(socket.get()) : 0;
}

}  // namespace kestra::ui::testing
