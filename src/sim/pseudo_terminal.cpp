#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <cerrno>
#include <cstring>

namespace kestra::sim {

bool PseudoTerminal::Fail(const char* step) {
  error_ = std::string(step) + ": " + std::strerror(errno);
  slaveKeeper_.Reset();
  master_.Reset();
  slavePath_.clear();
  return false;
}

PseudoTerminal::PseudoTerminal() {
  master_.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master_.Valid()) {
    Fail("posix_openpt");
    return;
  }
  if (::grantpt(master_.Get()) != 0) {
    Fail("grantpt");
    return;
  }
  if (::unlockpt(master_.Get()) != 0) {
    Fail("unlockpt");
    return;
  }
  char path[256];
  if (::ptsname_r(master_.Get(), path, sizeof path) != 0) {
    Fail("ptsname_r");
    return;
  }
  slavePath_ = path;
  slaveKeeper_.Reset(::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!slaveKeeper_.Valid()) {
    Fail("open slave");
    return;
  }
  termios settings{};
  if (::tcgetattr(slaveKeeper_.Get(), &settings) != 0) {
    Fail("tcgetattr");
    return;
  }
  ::cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::tcsetattr(slaveKeeper_.Get(), TCSANOW, &settings) != 0) {
    Fail("tcsetattr");
    return;
  }
  const int flags = ::fcntl(master_.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(master_.Get(), F_SETFL, flags | O_NONBLOCK) != 0) {
    Fail("fcntl");
    return;
  }
}

void PseudoTerminal::Close() {
  slaveKeeper_.Reset();
  master_.Reset();
}

}  // namespace kestra::sim
