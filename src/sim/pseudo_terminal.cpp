/*
 * Opens a pseudo-terminal pair step by step and gives up at the first call that fails. Fail
 * records which step failed and errno's text, then releases whatever was opened so far, so Valid()
 * turns false. On success, a non-blocking master and one held slave descriptor remain open until
 * Close() or destruction.
 */
#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <cerrno>
#include <cstring>

namespace kestra::sim {

// The message is built before the resets because closing descriptors may overwrite errno.
bool PseudoTerminal::Fail(const char* step) {
  error_ = std::string(step) + ": " + std::strerror(errno);
  slaveKeeper_.reset();
  master_.reset();
  slavePath_.clear();
  return false;
}

PseudoTerminal::PseudoTerminal() {
  master_.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master_.valid()) {
    Fail("posix_openpt");
    return;
  }
  if (::grantpt(master_.get()) != 0) {
    Fail("grantpt");
    return;
  }
  if (::unlockpt(master_.get()) != 0) {
    Fail("unlockpt");
    return;
  }
  char path[256];
  if (::ptsname_r(master_.get(), path, sizeof path) != 0) {
    Fail("ptsname_r");
    return;
  }
  slavePath_ = path;
  // This descriptor is only held open, never read. O_NONBLOCK keeps the open from waiting on the
  // line.
  slaveKeeper_.reset(::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!slaveKeeper_.valid()) {
    Fail("open slave");
    return;
  }
  termios settings{};
  if (::tcgetattr(slaveKeeper_.get(), &settings) != 0) {
    Fail("tcgetattr");
    return;
  }
  ::cfmakeraw(&settings);
  // CLOCAL ignores modem control lines and CREAD enables receiving. With VMIN and VTIME both 0, a
  // read returns at once with whatever bytes are there.
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::tcsetattr(slaveKeeper_.get(), TCSANOW, &settings) != 0) {
    Fail("tcsetattr");
    return;
  }
  // The existing flags are kept and only O_NONBLOCK is added. F_GETFL's -1 on error is caught
  // before it could be ORed in.
  const int flags = ::fcntl(master_.get(), F_GETFL);
  if (flags < 0 || ::fcntl(master_.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
    Fail("fcntl");
    return;
  }
}

void PseudoTerminal::Close() {
  slaveKeeper_.reset();
  master_.reset();
}

}  // namespace kestra::sim
